#include "working_files.h"

#include <span>
#include <string>
#include <vector>

#include "colour_word.h"
#include "editor/model/workspace.h"
#include "platform/channels.h"
#include "platform/console.h"
#include "tile_merge.h"

namespace {

constexpr int tiles_channel = 1;
constexpr int map_channel = 2;
constexpr int palette_channel = 3;
constexpr int save_channel = 1;

std::string ask_name(Console& console, const char* label) {
    console.print_text(label, false);
    return console.input_text();
}

void load_map(Workspace& ws, Channels& files) {
    for (int y = 1; y <= Workspace::map_rows; ++y)
        for (int x = 1; x <= Workspace::map_columns; ++x)
            ws.TileMap[x][y] = files.read_word(map_channel);
}

DisplayColours load_palette(Workspace& ws, Channels& files) {
    DisplayColours shown;
    for (int i = 0; i < 64; ++i) {
        set_from_colour_word(ws, i, files.read_word(palette_channel));
        const auto& colour = ws.Palette[i];
        shown[i] = {colour[component::red] * 8, colour[component::green] * 8,
                    colour[component::blue] * 8};
    }
    return shown;
}

// Replaces the file with the words.
void save_words(Channels& files, const std::string& name, std::span<const Word> words) {
    files.open_replacement(name, save_channel);
    files.write_words(save_channel, words);
    files.close_file(save_channel);
}

}  // namespace

DisplayColours load_working_set(Workspace& ws, Devices& devices, bool ask_names) {
    Channels& files = devices.files;
    std::string tiles = "blocks.g", map = "map.g", palette = "pal.g";
    if (ask_names) {
        tiles = ask_name(devices.console, "blocks file ");
        map = ask_name(devices.console, "map file ");
        palette = ask_name(devices.console, "palette file ");
    }
    files.open_file(tiles, tiles_channel);
    files.open_file(map, map_channel);
    files.open_file(palette, palette_channel);
    load_tile_bank(ws, files, tiles_channel);
    files.close_file(tiles_channel);
    load_map(ws, files);
    files.close_file(map_channel);
    const DisplayColours shown = load_palette(ws, files);
    files.close_file(palette_channel);
    return shown;
}

void save_map(const Workspace& ws, Channels& files, const std::string& folder) {
    std::vector<Word> words(Workspace::map_rows * Workspace::map_columns);
    for (int y = 1; y <= Workspace::map_rows; ++y)
        for (int x = 1; x <= Workspace::map_columns; ++x)
            words[size_t((y - 1) * Workspace::map_columns + x - 1)] = ws.TileMap[x][y];
    save_words(files, in_folder(folder, "map.g"), words);
}

void save_tiles(const Workspace& ws, Channels& files, const std::string& folder) {
    std::vector<Word> words;
    for (int n = 1; n <= ws.TileCount && n <= Workspace::max_tile; ++n)
        words.insert(words.end(), ws.TileBank[n].begin() + 1, ws.TileBank[n].end());
    save_words(files, in_folder(folder, "blocks.g"), words);
}

void save_palette(const Workspace& ws, Channels& files, const std::string& folder) {
    std::vector<Word> words;
    for (int i = 0; i < 64; ++i) words.push_back(Word(colour_word(ws, i)));
    save_words(files, in_folder(folder, "pal.g"), words);
}

std::string in_folder(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}
