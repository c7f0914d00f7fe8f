// The key tables as the dispatch reads them (find_command: the first entry with exactly the
// key, case counted). The main loop runs the global command and then the mode's pass with
// the same key, so a mode's key that is also a global key runs both commands; and a key
// listed twice in one table never reaches its second command.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/modes/main_loop.h"
#include "editor/modes/map_mode.h"
#include "editor/modes/palette_mode.h"
#include "editor/modes/sprites_mode.h"
#include "editor/modes/walk_mode.h"
#include "editor/subeditors/mask_editor.h"
#include "editor/subeditors/sprite_editor.h"
#include "editor/subeditors/tile_painter.h"
#include "platform/screen.h"

namespace {

struct KeyTable {
    std::string_view name;
    std::span<const KeyCommand> commands;
};

std::vector<KeyTable> mode_tables() {
    return {{"Map", map_keys()},
            {"Palette", palette_keys()},
            {"Sprites", sprites_keys()},
            {"Walk", walk_keys()}};
}

std::string shown(std::string_view name, std::string_view key) {
    return std::string(name) + " \"" + std::string(key) + "\"";
}

TEST(KeyTablesTest, NoModeKeyIsAGlobalKey) {
    std::vector<std::string> clashes;
    for (const KeyTable& mode : mode_tables())
        for (const KeyCommand& command : mode.commands)
            if (find_command(global_keys(), command.key))
                clashes.push_back(shown(mode.name, command.key));
    // Every mode moves its cursor by the arrows.
    const std::pair<std::string_view, const std::string&> arrows[] = {
        {"Up", key::up}, {"Left", key::left}, {"Right", key::right}, {"Down", key::down}};
    for (const auto& [name, arrow] : arrows)
        if (find_command(global_keys(), arrow))
            clashes.push_back("every mode: " + std::string(name));
    EXPECT_EQ(clashes, std::vector<std::string>{});
}

TEST(KeyTablesTest, NoTableListsAKeyTwice) {
    std::vector<KeyTable> tables = mode_tables();
    tables.insert(tables.end(), {{"global", global_keys()},
                                 {"sprite-sheet editor", sprite_editor_keys()},
                                 {"tile painter", tile_painter_keys()},
                                 {"mask editor", mask_editor_keys()}});
    std::vector<std::string> dead;
    for (const KeyTable& table : tables)
        for (const KeyCommand& command : table.commands)
            if (find_command(table.commands, command.key) != &command)
                dead.push_back(shown(table.name, command.key));
    EXPECT_EQ(dead, std::vector<std::string>{});
}

}  // namespace
