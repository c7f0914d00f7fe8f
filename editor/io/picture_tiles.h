// The cut of a picture into 8 x 8 tiles as gblocks.tmp holds them (128 bytes a tile: 64
// words, pixel k = row * 8 + column + 1), for the merging of tile_merge.h.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/model/workspace.h"

class Channels;
struct OutputPaths;
struct Picture;

// The tiles to cut: the top-left pixel and the tile rows and columns, never more than the
// map holds (so gblocks.tmp never exceeds 64 x 128 tiles).
struct CutWindow {
    int64_t left = 0, top = 0;
    int64_t rows = 0, columns = 0;
};
// The window moved h pixels right and v down, shrunk by as much (sizes of ws).
CutWindow offset_window(const Workspace& ws, int64_t h, int64_t v);

// gblocks.tmp's bytes: the cut tiles in picture order, 64 little-endian words each.
using CutTiles = std::vector<uint8_t>;

// Cuts the window in picture order; pixels outside the picture are 0.
CutTiles cut_picture(const CutWindow& window, const Picture& picture);
// The tiles an earlier import cut: gblocks.tmp, at most the map's worth; a missing one is
// created empty.
CutTiles read_cut_tiles(Channels& files, const OutputPaths& paths);
// gblocks.tmp from start to end.
void write_cut_tiles(Channels& files, const OutputPaths& paths, const CutTiles& cut);
