// Picture import, one sequence for every format and path: the name (asked, or given by a
// keyword), the path's questions, the picture read by the reader its first bytes choose, the
// path's size rules, the colours, the cut into gblocks.tmp, the merging into the bank and
// the map. A refusal shows why and ends the program with status 1 before any scratch or
// output file is touched; so does a warning with --strict, which is why the tiles are
// merged before the scratch files are written.
#pragma once

#include <string_view>

#include "devices.h"
#include "display_colours.h"
#include "picture_format.h"
#include "picture_refusal.h"
#include "tile_merge.h"

struct Workspace;

struct PicturePath {
    std::string_view prompt{};  // asked for the name ("BMP ", "PCX "); empty: the name is set
    PictureFormat own_format;   // read when the first bytes name no other format
    // BMP choice 2: asks "reload y/n ", "h offset ", "v offset " after the name (an answer of
    // exactly "n" keeps the earlier cut), and takes a height that is not a multiple of 8.
    bool asks_window = false;
    bool seeded = false;  // merges into the tiles of blocks.g, else into an empty bank
    Warnings warnings = Warnings::note;
};

// What an import made of the picture besides the workspace: what display entries 0..63
// should show, and the counts a batch summary reports.
struct ImportedPicture {
    DisplayColours shown{};
    int64_t high_pixels = 0;  // pixels that use palette entries 64..255
    MergeCounts tiles;
};

// Fills PictureFileName (when asked), the sizes, Palette entries 0..63, the bank, TileCount
// and the map. Pixels that use palette entries 64..255 and tiles that find the bank full are
// imported all the same, each with a warning on standard error.
ImportedPicture import_picture(Workspace& ws, Devices& devices, const PicturePath& path);
