// PCX import (menu choices 5 and 6, keywords LOAD5, LOAD6, BATCH5, BATCH6). Byte layout as
// read, offsets 0-based, little-endian:
//   2   u8   encoding: 1 = run-length, anything else = one byte per pixel
//   4   s16  Xmin   6  s16  Ymin   8  s16  Xmax   10  s16  Ymax
//            width = Xmax - Xmin + 1, height = Ymax - Ymin + 1, both in 16-bit arithmetic
//   66  u16  bytes per scanline (run-length data only)
//   128      pixel data, rows top-down: one byte per pixel, rows width bytes long; or
//            run-length: a byte 0xC0.. repeats the next byte (its low 6 bits) times, any
//            other byte is itself; decoded scanlines are bytes-per-line long
//   L - 768  red, green, blue of colours 0..255 (L = file length); only 0..63 are used.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "devices.h"

class PictureBytes;
struct Workspace;

// The header fields the import uses.
struct PcxLayout {
    int64_t width = 0, height = 0;
    bool run_length = false;
    int64_t bytes_per_line = 0;
};

PcxLayout read_pcx_layout(PictureBytes& bytes);
// Red, green, blue of colour i from the palette at the end of the file.
std::array<int, 3> pcx_colour(PictureBytes& bytes, int i);

// The pixels of a PCX picture. Run-length data is decoded one band of 8 scanlines at a
// time, forward; asking for an earlier band decodes again from the start.
class PcxPixels {
public:
    PcxPixels(const PcxLayout& layout, PictureBytes& bytes);
    // Colour index at column x, row y from the top; 0 outside the picture and outside a
    // decoded scanline.
    int at(int64_t x, int64_t y);

private:
    void decode_band(int64_t band);
    void restart();

    PcxLayout layout_;
    PictureBytes& bytes_;
    int64_t kept_columns_;       // bytes of each scanline that hold picture columns
    std::vector<uint8_t> rows_;  // the band's 8 scanlines, kept_columns_ bytes each
    int64_t band_ = -1;          // the band held, -1 for none
    int64_t in_ = 128;           // next encoded byte
    int64_t out_ = 0;            // decoded bytes so far
    int run_left_ = 0, run_value_ = 0;
};

// Menu choices 5 (seeded true) and 6, and the keywords: with ask_name the prompt "PCX "
// reads PictureFileName first, else it is already set. Refusals end the program with
// status 1.
void import_pcx(Workspace& ws, Devices& devices, bool seeded, bool ask_name);
