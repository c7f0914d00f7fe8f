// Pictures the io tests write themselves, and the files an import of them must produce,
// computed straight from the file formats (a linear-scan merge, no production code).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

using Bytes = std::vector<uint8_t>;
using Tile = std::array<int16_t, 64>;  // pixel order: row * 8 + column

struct TestPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;                        // y * width + x
    std::array<std::array<uint8_t, 3>, 256> colours{};  // red, green, blue
};

// A distinct tile per id (0..65535) with pixel values across 0..255.
Tile pattern_tile(int id);
// cols x rows tiles, the tile of each grid cell by id in reading order; colours varied.
TestPicture tiled_picture(int cols, int rows, const std::vector<int>& ids);
// cols x rows tiles in palette entries 0..63 only, tile i (reading order) distinct from every
// other up to 4096: its first two pixels are the base-64 digits of i, the rest 0.
TestPicture numbered_picture(int cols, int rows);

// PCX: 128-byte header (encoding 1 with run_length), pixel data, 0x0C and 768 colour bytes.
// bytes_per_line 0 means the width.
Bytes pcx_file(const TestPicture& picture, bool run_length, int bytes_per_line = 0);

struct BmpOptions {
    bool top_down = false;
    uint32_t colours = 0;  // colour count field; 0 = 256
    uint32_t header_size = 40;
    int bit_count = 8;
    int compression = 0;
    uint32_t gap = 0;  // bytes between the colour table and the pixel data
};
Bytes bmp_file(const TestPicture& picture, const BmpOptions& options = {});

// Indexed PNG (colour type 3 unless colour_type says otherwise), written with zlib.
struct PngOptions {
    int bit_depth = 8;  // 1, 2, 4 or 8: the picture's indices must fit
    bool interlaced = false;
    int colour_type = 3;
    int palette_entries = 0;    // PLTE entries written; 0: as many as the bit depth reaches
    bool transparency = false;  // a tRNS chunk, which the reader ignores
};
Bytes png_file(const TestPicture& picture, const PngOptions& options = {});
// A chunk: length, type, data and CRC.
Bytes png_chunk(const char* type, const Bytes& data);
// The 8-byte signature.
Bytes png_signature();
// Recomputes the CRC of the chunk that starts at offset `chunk` (its length field).
void set_chunk_crc(Bytes& png, size_t chunk);

// The five files of a batch run.
struct WorkingOutput {
    Bytes map_g, blocks_g, blocks_t, map_t, pal_g;
};
// What importing the picture's tiles (cut from the top left, whole tiles) into a bank
// starting with `seed` must give; colours as the picture's table scaled to 3 bits.
WorkingOutput expected_output(const TestPicture& picture, const std::vector<Tile>& seed = {});
// Tiles as blocks.g bytes.
Bytes blocks_file(const std::vector<Tile>& tiles);
