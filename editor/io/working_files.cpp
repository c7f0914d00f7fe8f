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
    // Asked names are used as typed; the fixed ones lie where the outputs go.
    auto name = [&](const char* label, OutputFile file) {
        return ask_names ? ask_name(devices.console, label) : devices.paths.path(file);
    };
    const std::string tiles = name("blocks file ", OutputFile::blocks_g);
    const std::string map = name("map file ", OutputFile::map_g);
    const std::string palette = name("palette file ", OutputFile::pal_g);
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

void save_map(const Workspace& ws, Channels& files, const OutputPaths& paths) {
    std::vector<Word> words(Workspace::map_rows * Workspace::map_columns);
    for (int y = 1; y <= Workspace::map_rows; ++y)
        for (int x = 1; x <= Workspace::map_columns; ++x)
            words[size_t((y - 1) * Workspace::map_columns + x - 1)] = ws.TileMap[x][y];
    save_words(files, paths.path(OutputFile::map_g), words);
}

void save_tiles(const Workspace& ws, Channels& files, const OutputPaths& paths) {
    std::vector<Word> words;
    for (int n = 1; n <= ws.TileCount && n <= Workspace::max_tile; ++n)
        words.insert(words.end(), ws.TileBank[n].begin() + 1, ws.TileBank[n].end());
    save_words(files, paths.path(OutputFile::blocks_g), words);
}

void save_palette(const Workspace& ws, Channels& files, const OutputPaths& paths) {
    std::vector<Word> words;
    for (int i = 0; i < 64; ++i) words.push_back(Word(colour_word(ws, i)));
    save_words(files, paths.path(OutputFile::pal_g), words);
}
