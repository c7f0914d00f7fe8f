/*
 * Builds the io tests' input files byte by byte, and the working files an import of them must
 * produce. tiled_picture and numbered_picture lay 8x8 tiles into a TestPicture in reading order.
 * pcx_file, bmp_file and png_file then write its width, height, pixels and colour table in each
 * format: little-endian helpers for PCX and BMP, big-endian fields with zlib's crc32 and compress2
 * for PNG. expected_output cuts the same picture into tiles and derives map.g, blocks.g, the
 * planar blocks.t, the 2x2 block table of map.t and pal.g on its own.
 */
#include "picture_files.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>

namespace {

// Little-endian, low byte first: 0x1234 gives 34 12. A negative int16_t from a tile, such as -1,
// gives FF FF.
void put16(Bytes& b, int v) {
    b.push_back(uint8_t(v & 0xFF));
    b.push_back(uint8_t((v >> 8) & 0xFF));
}
// Low half first, so the 32-bit value is little-endian as a whole.
void put32(Bytes& b, uint32_t v) {
    put16(b, int(v & 0xFFFF));
    put16(b, int(v >> 16));
}
// Overwrites two bytes of a buffer already long enough; the PCX header is sized to 128 before
// these calls.
void set16(Bytes& b, size_t at, int v) {
    b[at] = uint8_t(v & 0xFF);
    b[at + 1] = uint8_t((v >> 8) & 0xFF);
}

// t numbers the bank from 1, and 0 means an empty cell and gives 0; otherwise the tile's element
// 0.
int pixel1_of(const std::vector<Tile>& bank, int t) { return t == 0 ? 0 : bank[t - 1][0]; }

// PCX run-length coding: a run of up to 63 equal bytes becomes 0xC0|count and then the value. A
// lone byte below 0xC0 goes out bare, but a lone byte at or above it still needs C1, because a
// reader would take it for a count. Example: 05 05 05 C8 gives C3 05 C1 C8.
Bytes encode_scanline(const std::vector<uint8_t>& line) {
    Bytes out;
    for (size_t i = 0; i < line.size();) {
        size_t run = 1;
        while (i + run < line.size() && run < 63 && line[i + run] == line[i]) ++run;
        if (run > 1 || line[i] >= 0xC0) out.push_back(uint8_t(0xC0 | run));
        out.push_back(line[i]);
        i += run;
    }
    return out;
}

// A 32-byte four-plane record with column 0 in bit 7. Rows put planes 0 and 1 at bytes 2r and
// 2r+1, and planes 2 and 3 at 16+2r and 17+2r. Only the low four bits of a pixel count: 5 (0101)
// at row 0, column 0 sets bit 7 of bytes 0 and 16.
Bytes planar(const Tile& tile) {
    Bytes record(32);
    for (int r = 0; r < 8; ++r)
        for (int plane = 0; plane < 4; ++plane) {
            int byte = 0;
            for (int c = 0; c < 8; ++c) byte |= ((tile[r * 8 + c] >> plane) & 1) << (7 - c);
            record[(plane >= 2 ? 16 : 0) + 2 * r + (plane & 1)] = uint8_t(byte);
        }
    return record;
}

// PNG fields are big-endian, most significant byte first.
void put32_big(Bytes& b, uint32_t v) {
    for (int shift : {24, 16, 8, 0}) b.push_back(uint8_t(v >> shift));
}

// The scanlines of the pixels at (x0 + i * dx, y0 + j * dy), packed at the bit depth, each
// after filter byte 0.
void append_scanlines(Bytes& raw, const TestPicture& picture, int depth, int x0, int y0, int dx,
                      int dy) {
    // Rows step by dy from y0, and each starts with filter byte 0. Pixels pack from the high bits,
    // and a short last byte is shifted left: depth 4 and pixels a, b, c give a<<4|b, then c<<4.
    for (int y = y0; y < picture.height; y += dy) {
        raw.push_back(0);
        int bits = 0, byte = 0;
        for (int x = x0; x < picture.width; x += dx) {
            byte = byte << depth | picture.pixels[size_t(y) * picture.width + x];
            bits += depth;
            if (bits == 8) {
                raw.push_back(uint8_t(byte));
                bits = byte = 0;
            }
        }
        if (bits > 0) raw.push_back(uint8_t(byte << (8 - bits)));
    }
}

// 8 bits to 3, rounded and capped: 255/32 rounds to 8 and is held at 7. Ties go to even under the
// default rounding mode, so 16 gives 0 and 48 gives 2.
int stored_component(int c) { return std::min(int(std::nearbyint(c / 32.0)), 7); }

}  // namespace

// The hash is masked to 0..255, then the first two pixels take the id's low and high bytes, so ids
// up to 65535 differ. Id 300 gives 44 and 1.
Tile pattern_tile(int id) {
    Tile t;
    for (int k = 0; k < 64; ++k) t[k] = int16_t((id * 131 + k * 7 + k * k) & 0xFF);
    t[0] = int16_t(id & 0xFF);
    t[1] = int16_t((id >> 8) & 0xFF);
    return t;
}

// Cell i sits at column i % cols and row i / cols; ids.at throws if there are fewer ids than
// cells. Entry c is (c*4+3, 255-c, c*16) cut to a byte, so entry 1 is (7, 254, 16).
TestPicture tiled_picture(int cols, int rows, const std::vector<int>& ids) {
    TestPicture p;
    p.width = cols * 8;
    p.height = rows * 8;
    p.pixels.assign(size_t(p.width) * p.height, 0);
    for (int i = 0; i < cols * rows; ++i) {
        const Tile t = pattern_tile(ids.at(i));
        for (int k = 0; k < 64; ++k)
            p.pixels[size_t((i / cols) * 8 + k / 8) * p.width + (i % cols) * 8 + k % 8] =
                uint8_t(t[k]);
    }
    for (int c = 0; c < 256; ++c)
        p.colours[c] = {uint8_t(c * 4 + 3), uint8_t(255 - c), uint8_t(c * 16)};
    return p;
}

// tiled_picture supplies only the size and colours; the pixels are cleared and each tile's first
// two pixels become i's base-64 digits, so i = 100 gives 36, 1.
TestPicture numbered_picture(int cols, int rows) {
    TestPicture p = tiled_picture(cols, rows, std::vector<int>(size_t(cols * rows), 0));
    std::fill(p.pixels.begin(), p.pixels.end(), 0);
    for (int i = 0; i < cols * rows; ++i) {
        const size_t first = size_t((i / cols) * 8) * p.width + (i % cols) * 8;
        p.pixels[first] = uint8_t(i & 63);
        p.pixels[first + 1] = uint8_t(i >> 6 & 63);
    }
    return p;
}

// The header holds: byte 0 = 10, version 5, the encoding flag, 8 bits per pixel, the maxima as
// width-1 and height-1 (the minima stay 0), one plane at 65 and bytes_per_line at 66. Uncoded rows
// are always width bytes, and bytes_per_line then only reaches the header. Coded rows are
// zero-padded, or cut, to bytes_per_line before coding.
Bytes pcx_file(const TestPicture& picture, bool run_length, int bytes_per_line) {
    if (bytes_per_line == 0) bytes_per_line = picture.width;
    Bytes b(128, 0);
    b[0] = 10;
    b[1] = 5;
    b[2] = run_length ? 1 : 0;
    b[3] = 8;
    set16(b, 8, picture.width - 1);
    set16(b, 10, picture.height - 1);
    b[65] = 1;
    set16(b, 66, bytes_per_line);
    for (int y = 0; y < picture.height; ++y) {
        std::vector<uint8_t> line(picture.pixels.begin() + size_t(y) * picture.width,
                                  picture.pixels.begin() + size_t(y + 1) * picture.width);
        if (!run_length) {
            b.insert(b.end(), line.begin(), line.end());
            continue;
        }
        line.resize(size_t(bytes_per_line), 0);
        Bytes coded = encode_scanline(line);
        b.insert(b.end(), coded.begin(), coded.end());
    }
    b.push_back(0x0C);
    for (const auto& c : picture.colours) b.insert(b.end(), c.begin(), c.end());
    return b;
}

// The pixel offset is 14 plus header_size plus 4 per table entry plus gap; the defaults give 14 +
// 40 + 1024 = 1078. The colour count field is written as given, while 0 still writes a 256-entry
// table. A negative height marks a top-down file.
Bytes bmp_file(const TestPicture& picture, const BmpOptions& o) {
    const uint32_t entries = o.colours == 0 ? 256 : o.colours;
    const uint32_t data = 14 + o.header_size + 4 * entries + o.gap;
    Bytes b;
    b.push_back('B');
    b.push_back('M');
    put32(b, data + uint32_t(picture.pixels.size()));
    put32(b, 0);
    put32(b, data);
    put32(b, o.header_size);
    put32(b, uint32_t(picture.width));
    put32(b, uint32_t(o.top_down ? -picture.height : picture.height));
    put16(b, 1);
    put16(b, o.bit_count);
    put32(b, uint32_t(o.compression));
    put32(b, uint32_t(picture.pixels.size()));
    put32(b, 2835);
    put32(b, 2835);
    put32(b, o.colours);
    put32(b, 0);
    // A larger header_size is zero-filled past the 40 bytes written; a smaller one cuts those
    // fields off.
    b.resize(14 + o.header_size, 0);
    for (uint32_t i = 0; i < entries; ++i) {
        const auto& c = picture.colours[i];
        // Table entries are blue, green, red, then a zero byte.
        b.insert(b.end(), {c[2], c[1], c[0], 0});
    }
    // The gap between the table and the pixels is filled with 0xEE.
    b.resize(data, 0xEE);
    for (int row = 0; row < picture.height; ++row) {
        const int y = o.top_down ? row : picture.height - 1 - row;
        auto first = picture.pixels.begin() + size_t(y) * picture.width;
        b.insert(b.end(), first, first + picture.width);
    }
    return b;
}

Bytes png_signature() { return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; }

// The CRC covers the type and data but not the 4-byte length, as PNG defines.
Bytes png_chunk(const char* type, const Bytes& data) {
    Bytes chunk;
    put32_big(chunk, uint32_t(data.size()));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    put32_big(chunk, uint32_t(crc32(0, chunk.data() + 4, uInt(chunk.size() - 4))));
    return chunk;
}

// Reads the big-endian length at chunk, hashes length+4 bytes from the type on, and stores the CRC
// just after the data at chunk+8+length, so a chunk edited in place still checks.
void set_chunk_crc(Bytes& png, size_t chunk) {
    const size_t length = size_t(png[chunk]) << 24 | size_t(png[chunk + 1]) << 16 |
                          size_t(png[chunk + 2]) << 8 | png[chunk + 3];
    const uint32_t crc = uint32_t(crc32(0, png.data() + chunk + 4, uInt(length + 4)));
    for (int k = 0; k < 4; ++k) png[chunk + 8 + length + size_t(k)] = uint8_t(crc >> (24 - 8 * k));
}

// IHDR's 13 bytes: width, height, depth, colour type, compression 0, filter 0 and the interlace
// flag.
Bytes png_file(const TestPicture& picture, const PngOptions& o) {
    Bytes header;
    put32_big(header, uint32_t(picture.width));
    put32_big(header, uint32_t(picture.height));
    header.insert(header.end(), {uint8_t(o.bit_depth), uint8_t(o.colour_type), 0, 0,
                                 uint8_t(o.interlaced ? 1 : 0)});
    Bytes raw;
    if (!o.interlaced) {
        append_scanlines(raw, picture, o.bit_depth, 0, 0, 1, 1);
    } else {
        // Adam7: the passes' start column and row and their steps; empty passes are left out.
        const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        // A pass whose first column or row lies outside the picture has no scanlines, not even
        // filter bytes; a picture 4 pixels wide skips the pass that starts at column 4.
        for (const auto& p : passes)
            if (p[0] < picture.width && p[1] < picture.height)
                append_scanlines(raw, picture, o.bit_depth, p[0], p[1], p[2], p[3]);
    }
    // The buffer is sized by compressBound at level 9, then shrunk to the length compress2
    // reports.
    Bytes packed(compressBound(uLong(raw.size())));
    uLongf packed_size = uLongf(packed.size());
    compress2(packed.data(), &packed_size, raw.data(), uLong(raw.size()), 9);
    packed.resize(packed_size);

    // The default is every index the depth can hold: depth 4 gives 16 entries, 48 bytes. Entries
    // past 256 would read past colours.
    const int entries = o.palette_entries ? o.palette_entries : 1 << o.bit_depth;
    Bytes palette;
    for (int i = 0; i < entries; ++i)
        palette.insert(palette.end(), picture.colours[i].begin(), picture.colours[i].end());
    Bytes file = png_signature();
    // Chunks go out as IHDR, PLTE, an optional tRNS with alpha 0x80 per entry, IDAT and IEND; an
    // empty Bytes for no tRNS adds nothing.
    for (const Bytes& chunk :
         {png_chunk("IHDR", header), png_chunk("PLTE", palette),
          o.transparency ? png_chunk("tRNS", Bytes(size_t(entries), 0x80)) : Bytes{},
          png_chunk("IDAT", packed), png_chunk("IEND", {})})
        file.insert(file.end(), chunk.begin(), chunk.end());
    return file;
}

// 64 little-endian words per tile, 128 bytes each.
Bytes blocks_file(const std::vector<Tile>& tiles) {
    Bytes b;
    for (const Tile& t : tiles)
        for (int16_t v : t) put16(b, v);
    return b;
}

// The map is indexed [x][y] from 1, so cells past the picture stay 0. A tile takes the number of
// its first match in the bank; otherwise it is appended while the bank has under 511 tiles, and
// after that it maps to 0. Seed tiles hold numbers 1 to seed.size().
WorkingOutput expected_output(const TestPicture& picture, const std::vector<Tile>& seed) {
    std::vector<Tile> bank = seed;
    std::vector<std::vector<int>> map(129, std::vector<int>(65, 0));
    for (int ty = 0; ty < picture.height / 8; ++ty)
        for (int tx = 0; tx < picture.width / 8; ++tx) {
            Tile t;
            for (int k = 0; k < 64; ++k)
                t[k] = picture.pixels[size_t(ty * 8 + k / 8) * picture.width + tx * 8 + k % 8];
            int number = 0;
            for (size_t n = 0; n < bank.size() && !number; ++n)
                if (bank[n] == t) number = int(n) + 1;
            if (!number && bank.size() < 511) {
                bank.push_back(t);
                number = int(bank.size());
            }
            map[tx + 1][ty + 1] = number;
        }
    WorkingOutput out;
    // Row by row, 128 words each: 128 * 64 * 2 = 16384 bytes.
    for (int y = 1; y <= 64; ++y)
        for (int x = 1; x <= 128; ++x) put16(out.map_g, map[x][y]);
    out.blocks_g = blocks_file(bank);
    for (const Tile& t : bank) {
        Bytes r = planar(t);
        out.blocks_t.insert(out.blocks_t.end(), r.begin(), r.end());
    }
    // Block 0 is the empty block, so a 2x2 group of empty cells indexes 0. Only cells 1..64 by
    // 1..64 are grouped, 1024 index bytes, one per group. A tile's character is t+511 and its
    // attribute element 0 / 16 + 3; tile 1 starting 0x25 gives 512 + 4096 * 5 = 20992. Each
    // definition follows as four words.
    std::vector<std::array<int, 8>> blocks{{256, 256, 256, 256, 0, 0, 0, 0}};
    for (int by = 0; by < 32; ++by)
        for (int bx = 0; bx < 32; ++bx) {
            std::array<int, 8> block{};
            for (int k = 0; k < 4; ++k) {
                const int t = map[2 * bx + 1 + k % 2][2 * by + 1 + k / 2];
                block[k] = t ? t + 511 : 256;
                block[k + 4] = t ? pixel1_of(bank, t) / 16 + 3 : 0;
            }
            auto found = std::find(blocks.begin(), blocks.end(), block);
            if (found == blocks.end()) found = blocks.insert(blocks.end(), block);
            out.map_t.push_back(uint8_t(found - blocks.begin()));
        }
    for (const auto& block : blocks)
        for (int k = 0; k < 4; ++k) put16(out.map_t, block[k] + 4096 * block[k + 4]);
    // Green*64 + red*8 + blue in 3 bits: (224, 32, 96) gives 1*64 + 7*8 + 3 = 123.
    for (int i = 0; i < 64; ++i) {
        const auto& c = picture.colours[i];
        put16(out.pal_g,
              stored_component(c[1]) * 64 + stored_component(c[0]) * 8 + stored_component(c[2]));
    }
    return out;
}
