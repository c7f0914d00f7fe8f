// Tile merging and map building. gblocks.tmp holds the cut tiles (64 words each, picture
// order, no header); gmap.tmp receives one word per cut tile, the number of the bank tile
// it became. Both files stay on disk. An equal tile always gets the lowest-numbered equal
// bank tile (what a linear scan over tiles 1..TileCount gives); tile 0 is never a candidate.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "editor/model/workspace.h"

class Channels;
struct OutputPaths;

enum class MergeStart {
    empty,        // the first cut tile becomes tile 1 uncompared
    saved_tiles,  // the whole tiles of blocks.g are tiles 1..N first
};

// What the merging made of the cut tiles.
struct MergeCounts {
    int distinct = 0;  // distinct tiles among the cut tiles
    int kept = 0;      // of those, the ones with a bank tile (the rest found the bank full)
    int dropped = 0;   // cut tiles that found the bank full, each mapped to tile 0
};

struct MergedTiles {
    std::vector<Word> numbers;  // the bank tile of each cut tile, gmap.tmp's words
    MergeCounts counts;
};

// Merges the cut tiles, laid out as gblocks.tmp holds them (at most 64 x 128 whole tiles are
// taken) into the bank, and writes no file: the caller decides on the counts before
// anything is written. A new tile that would be tile 512 is not stored and maps to 0.
// Seeded, a missing blocks.g is an empty one and is not created.
MergedTiles merge_tiles(Workspace& ws, Channels& files, const OutputPaths& paths,
                        std::span<const uint8_t> cut, MergeStart start);

// gmap.tmp from start to end: the numbers of merge_tiles.
void write_tile_numbers(Channels& files, const OutputPaths& paths, std::span<const Word> numbers);

// Fills TileMap rows 1..PictureHeight / 8 and columns 1..PictureWidth / 8 (rounded, at most
// the map) from gmap.tmp, row by row; missing numbers read 0, other cells keep their value.
void build_map(Workspace& ws, Channels& files, const OutputPaths& paths);

// The bytes of tiles 1..511: as much of a tile file as load_tile_bank takes.
inline constexpr size_t tile_bank_bytes = size_t(Workspace::max_tile) * 128;

// Takes a tile file into tiles 1..N, N whole tiles and at most 511, and sets TileCount to N.
// bytes: its first tile_bank_bytes bytes, 0 past its end; length: its length. Stray bytes
// after tile N land in tile N + 1, which is not counted.
void load_tile_bank(Workspace& ws, std::span<const uint8_t> bytes, int32_t length);
