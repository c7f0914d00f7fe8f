/*
 * Loads and saves the three working files between the workspace and flat word or byte buffers.
 * load_working_set picks each path, either asked or fixed, reads tiles, map and palette into local
 * buffers, and only then hands them to load_tile_bank, load_map and load_palette. Each saver
 * flattens one workspace array into words and passes it to replace_file.
 */
#include "working_files.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "colour_word.h"
#include "editor/model/workspace.h"
#include "platform/channels.h"
#include "platform/console.h"
#include "tile_merge.h"

namespace {

// 128 columns times 64 rows is 8192 words, the 16384 bytes of map.g.
constexpr size_t map_word_count = size_t(Workspace::map_rows) * Workspace::map_columns;
constexpr size_t palette_word_count = 64;

std::string ask_name(Console& console, const char* label) {
    console.print_text(label, false);
    return console.input_text();
}

// TileMap is indexed [column][row] while the file runs row by row, so word (y - 1) * 128 + x - 1
// goes to cell (x, y); for example word 128 is cell (1, 2).
void load_map(Workspace& ws, std::span<const Word> words) {
    for (int y = 1; y <= Workspace::map_rows; ++y)
        for (int x = 1; x <= Workspace::map_columns; ++x)
            ws.TileMap[x][y] = words[size_t((y - 1) * Workspace::map_columns + x - 1)];
}

// Display entry i is each Palette component of entry i times 8, read back after
// set_from_colour_word has stored it; a component of 7 shows as 56.
DisplayColours load_palette(Workspace& ws, std::span<const Word> words) {
    DisplayColours shown;
    for (int i = 0; i < 64; ++i) {
        set_from_colour_word(ws, i, words[size_t(i)]);
        const auto& colour = ws.Palette[i];
        shown[i] = {colour[component::red] * 8, colour[component::green] * 8,
                    colour[component::blue] * 8};
    }
    return shown;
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
    // All three are read, in this order, before the workspace changes: a file that cannot
    // be opened leaves it as it was.
    std::vector<uint8_t> tile_bytes(tile_bank_bytes);
    // Only the tile read keeps its returned length, and load_tile_bank gets it along with the
    // bytes.
    const int32_t tiles_length = files.read_file(tiles, tile_bytes);
    std::vector<Word> map_words(map_word_count);
    files.read_file(map, map_words);
    std::array<Word, palette_word_count> palette_words;
    files.read_file(palette, palette_words);
    load_tile_bank(ws, tile_bytes, tiles_length);
    load_map(ws, map_words);
    return load_palette(ws, palette_words);
}

void save_map(const Workspace& ws, Channels& files, const OutputPaths& paths) {
    std::vector<Word> words(Workspace::map_rows * Workspace::map_columns);
    for (int y = 1; y <= Workspace::map_rows; ++y)
        for (int x = 1; x <= Workspace::map_columns; ++x)
            words[size_t((y - 1) * Workspace::map_columns + x - 1)] = ws.TileMap[x][y];
    files.replace_file(paths.path(OutputFile::map_g), words);
}

void save_tiles(const Workspace& ws, Channels& files, const OutputPaths& paths) {
    std::vector<Word> words;
    // Tiles 1 up to TileCount, never past 511, each without its unused pixel 0, so each adds 64
    // words; TileCount 3 writes 192 words, and TileCount 0 writes an empty file.
    for (int n = 1; n <= ws.TileCount && n <= Workspace::max_tile; ++n)
        words.insert(words.end(), ws.TileBank[n].begin() + 1, ws.TileBank[n].end());
    files.replace_file(paths.path(OutputFile::blocks_g), words);
}

void save_palette(const Workspace& ws, Channels& files, const OutputPaths& paths) {
    std::vector<Word> words;
    // Only entries 0..63 of the 256 Palette entries are stored.
    for (int i = 0; i < 64; ++i) words.push_back(Word(colour_word(ws, i)));
    files.replace_file(paths.path(OutputFile::pal_g), words);
}
