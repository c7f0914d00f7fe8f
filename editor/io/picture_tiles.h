// From a picture to the bank: the cut of the picture into 8 x 8 tiles written to
// gblocks.tmp (128 bytes a tile: 64 words, pixel k = row * 8 + column + 1), then the
// merging of tile_merge.h.
#pragma once

#include <cstdint>

#include "devices.h"
#include "editor/model/workspace.h"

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

// Cuts the window in picture order into gblocks.tmp, emptied first; pixels outside the
// picture are 0.
void cut_picture(Channels& files, const OutputPaths& paths, const CutWindow& window,
                 const Picture& picture);

// Merges gblocks.tmp into the bank (from empty, or from the tiles of blocks.g) and builds
// the map; a batch run reports on standard error how many tiles found the bank full.
void merge_picture_tiles(Workspace& ws, Devices& devices, bool seeded);
