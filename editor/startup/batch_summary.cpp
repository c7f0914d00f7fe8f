#include "batch_summary.h"

#include <algorithm>
#include <set>
#include <span>
#include <string>

#include "editor/io/output_paths.h"
#include "editor/model/tile_number.h"
#include "editor/model/workspace.h"
#include "hand_over.h"
#include "platform/channels.h"
#include "platform/console.h"

namespace {

constexpr int block_columns = 32;
constexpr int map_t_block_bytes = batch_block_rows * block_columns;  // one byte per block

// Opened as every file is (a missing one is created empty); nothing is read.
int32_t length_of(Channels& files, const OutputPaths& paths, OutputFile file) {
    return files.read_file(paths.path(file), std::span<uint8_t>());
}

// The banks 0..3 whose colours the tiles of the picture's part of the map use.
std::set<int> banks_shown(const Workspace& ws) {
    std::set<int> tiles, banks;
    const int columns = std::min<int>(ws.PictureWidth / 8, Workspace::map_columns);
    const int rows = std::min<int>(ws.PictureHeight / 8, Workspace::map_rows);
    for (int x = 1; x <= columns; ++x)
        for (int y = 1; y <= rows; ++y)
            if (is_tile(ws.TileMap[x][y]) && ws.TileMap[x][y] != 0) tiles.insert(ws.TileMap[x][y]);
    for (int t : tiles)
        for (int k = 1; k <= 64; ++k)
            if (ws.TileBank[t][k] >= 0 && ws.TileBank[t][k] < 64)
                banks.insert(ws.TileBank[t][k] >> 4);
    return banks;
}

// "PIC.PCX: 256 x 160 pixels, 600 distinct tiles, 511 kept, banks 0 1 used, 96 pixels above
// entry 63"; the kept tiles and the pixels above entry 63 only when they tell something.
std::string picture_line(const Workspace& ws, const ImportedPicture& imported) {
    const MergeCounts& tiles = imported.tiles;
    std::string line = ws.PictureFileName + ": " + std::to_string(ws.PictureWidth) + " x " +
                       std::to_string(ws.PictureHeight) + " pixels, " +
                       std::to_string(tiles.distinct) + " distinct tiles";
    if (tiles.kept < tiles.distinct) line += ", " + std::to_string(tiles.kept) + " kept";
    const std::set<int> banks = banks_shown(ws);
    line += banks.empty() ? ", no banks" : ", banks";
    for (int bank : banks) {
        line += ' ';
        line += std::to_string(bank);
    }
    line += " used";
    if (imported.high_pixels > 0)
        line += ", " + std::to_string(imported.high_pixels) + " pixels above entry 63";
    return line;
}

}  // namespace

void print_batch_summary(const Workspace& ws, const ImportedPicture& imported, Channels& files,
                         const OutputPaths& paths, Console& console) {
    auto length = [&](OutputFile file) { return length_of(files, paths, file); };
    auto output_line = [](OutputFile file, int32_t bytes, const std::string& holds) {
        return std::string(output_name(file)) + " " + std::to_string(bytes) + " bytes, " + holds;
    };
    const std::string tiles = std::to_string(ws.TileCount) + " tiles";
    const int32_t map_t = length(OutputFile::map_t);
    const std::string lines[] = {
        picture_line(ws, imported),
        output_line(OutputFile::map_g, length(OutputFile::map_g),
                    "the tile numbers of 128 x 64 map cells"),
        output_line(OutputFile::blocks_g, length(OutputFile::blocks_g),
                    tiles + " of 64 pixel words"),
        output_line(OutputFile::blocks_t, length(OutputFile::blocks_t), tiles + " in 4 bit planes"),
        output_line(OutputFile::map_t, map_t,
                    std::to_string(batch_block_rows) + " x " + std::to_string(block_columns) +
                        " block numbers and " + std::to_string((map_t - map_t_block_bytes) / 8) +
                        " block definitions"),
        // The file does not record R, and a loader needs it to find the definitions.
        std::string(output_name(OutputFile::map_t)) + " R = " + std::to_string(batch_block_rows) +
            " block rows (map rows 1 to " + std::to_string(2 * batch_block_rows) + ")",
        output_line(OutputFile::pal_g, length(OutputFile::pal_g), "64 colour words"),
    };
    for (const std::string& line : lines) console.print_text(line, true);
}
