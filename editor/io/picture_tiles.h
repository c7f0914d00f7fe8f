// What the BMP and PCX imports share: the size refusals, the picture's colours, and the
// cut of the picture into 8 x 8 tiles written to gblocks.tmp (128 bytes a tile: 64 words,
// pixel k = row * 8 + column + 1), before the merging of tile_merge.h takes over.
#pragma once

#include <cstdint>

#include "devices.h"
#include "editor/workspace.h"
#include "platform/channels.h"
#include "tile_merge.h"

// Channels used while a picture is imported.
constexpr int picture_channel = 1;
constexpr int scratch_channel = 2;

// n / 8 rounded to nearest, ties to even, for any sign.
int64_t eighths_half_even(int64_t n);

// Prints the refusal line and ends the program with status 1.
[[noreturn]] void refuse_picture(Devices& devices, const char* line);
// "oops" unless size is a multiple of 8 (the remainder keeps the sign of size).
void refuse_unless_multiple_of_8(Devices& devices, int64_t size);
// Refuses a picture whose map grid (size / 8, rounded) is wider or taller than the map.
void refuse_unless_fits_map(Devices& devices, int64_t width, int64_t height);

// Sets Palette entry i from 8-bit components and, in an interactive run, display entry i.
void set_picture_colour(Workspace& ws, Devices& devices, int i, int red, int green, int blue);

// The tiles to cut: the top-left pixel and the tile rows and columns, never more than the
// map holds (so gblocks.tmp never exceeds 64 x 128 tiles).
struct CutWindow {
    int64_t left = 0, top = 0;
    int64_t rows = 0, columns = 0;
};
// The window moved h pixels right and v down, shrunk by as much (sizes of ws).
CutWindow offset_window(const Workspace& ws, int64_t h, int64_t v);

// Cuts the window in picture order into gblocks.tmp, emptied first. pixel(x, y) gives
// the colour index at picture column x, row y from the top, 0 outside the picture.
template <class PixelAt>
void cut_picture(Workspace& ws, Channels& files, const CutWindow& window, PixelAt&& pixel) {
    files.open_emptied("gblocks.tmp", scratch_channel);
    for (int64_t ty = 0; ty < window.rows; ++ty) {
        for (int64_t tx = 0; tx < window.columns; ++tx) {
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 8; ++c)
                    ws.TileBuffer[r * 8 + c + 1] =
                        Word(pixel(window.left + 8 * tx + c, window.top + 8 * ty + r));
            write_tile(files, scratch_channel, ws.TileBuffer);
        }
    }
    files.close_file(scratch_channel);
}

// Merges gblocks.tmp into the bank (from empty, or from the tiles of blocks.g) and builds
// the map; a batch run reports on standard error how many tiles found the bank full.
void merge_picture_tiles(Workspace& ws, Devices& devices, bool seeded);
