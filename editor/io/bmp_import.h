// BMP import (menu choices 2 and 4). Byte layout as read, offsets 0-based, little-endian:
//   10  u32  offset of the pixel data
//   14  u32  information header size; the colour table follows at 14 + this size
//   18  s32  width in pixels, a multiple of 8 (rows need no padding)
//   22  s32  height; negative means rows stored top-down, else bottom-up
//   28  u16  bits per pixel: only 8 is read      30  u32  compression: only 0 is read
//   46  u32  colours in the table (1..255; 0 or more than 255 means 256)
//   colour table: blue, green, red, reserved per entry; only entries 0..63 are used.
#pragma once

#include <array>
#include <cstdint>

#include "devices.h"

class PictureBytes;
struct Workspace;

// The header fields the import uses.
struct BmpLayout {
    int64_t width = 0, height = 0;  // height as a positive row count
    bool top_down = false;
    int64_t pixel_offset = 0, colour_table = 0;
    int64_t colours = 256;
    uint32_t header_size = 0;
    int bit_count = 0;
    uint32_t compression = 0;
};

BmpLayout read_bmp_layout(PictureBytes& bytes);
// An uncompressed 8-bit picture with at least the 40-byte information header.
bool bmp_supported(const BmpLayout& layout);
// Red, green, blue of colour i; 0 for an entry the table does not hold.
std::array<int, 3> bmp_colour(const BmpLayout& layout, PictureBytes& bytes, int i);
// Colour index at column x, row y from the top; 0 outside the picture.
int bmp_pixel(const BmpLayout& layout, PictureBytes& bytes, int64_t x, int64_t y);

// Menu choices 2 (seeded false) and 4 (seeded true, with the tiles of blocks.g): asks the
// name and the questions, fills the bank, the map and the palette. Refusals end the program
// with status 1.
void import_bmp(Workspace& ws, Devices& devices, bool seeded);
