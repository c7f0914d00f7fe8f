#include "picture_files.h"

#include <algorithm>
#include <cmath>

namespace {

void put16(Bytes& b, int v) {
    b.push_back(uint8_t(v & 0xFF));
    b.push_back(uint8_t((v >> 8) & 0xFF));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, int(v & 0xFFFF));
    put16(b, int(v >> 16));
}
void set16(Bytes& b, size_t at, int v) {
    b[at] = uint8_t(v & 0xFF);
    b[at + 1] = uint8_t((v >> 8) & 0xFF);
}

int pixel1_of(const std::vector<Tile>& bank, int t) { return t == 0 ? 0 : bank[t - 1][0]; }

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

int stored_component(int c) { return std::min(int(std::nearbyint(c / 32.0)), 7); }

}  // namespace

Tile pattern_tile(int id) {
    Tile t;
    for (int k = 0; k < 64; ++k) t[k] = int16_t((id * 131 + k * 7 + k * k) & 0xFF);
    t[0] = int16_t(id & 0xFF);
    t[1] = int16_t((id >> 8) & 0xFF);
    return t;
}

Picture tiled_picture(int cols, int rows, const std::vector<int>& ids) {
    Picture p;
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

Bytes pcx_file(const Picture& picture, bool run_length, int bytes_per_line) {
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

Bytes bmp_file(const Picture& picture, const BmpOptions& o) {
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
    b.resize(14 + o.header_size, 0);
    for (uint32_t i = 0; i < entries; ++i) {
        const auto& c = picture.colours[i];
        b.insert(b.end(), {c[2], c[1], c[0], 0});
    }
    b.resize(data, 0xEE);
    for (int row = 0; row < picture.height; ++row) {
        const int y = o.top_down ? row : picture.height - 1 - row;
        auto first = picture.pixels.begin() + size_t(y) * picture.width;
        b.insert(b.end(), first, first + picture.width);
    }
    return b;
}

Bytes blocks_file(const std::vector<Tile>& tiles) {
    Bytes b;
    for (const Tile& t : tiles)
        for (int16_t v : t) put16(b, v);
    return b;
}

WorkingOutput expected_output(const Picture& picture, const std::vector<Tile>& seed) {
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
    for (int y = 1; y <= 64; ++y)
        for (int x = 1; x <= 128; ++x) put16(out.map_g, map[x][y]);
    out.blocks_g = blocks_file(bank);
    for (const Tile& t : bank) {
        Bytes r = planar(t);
        out.blocks_t.insert(out.blocks_t.end(), r.begin(), r.end());
    }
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
    for (int i = 0; i < 64; ++i) {
        const auto& c = picture.colours[i];
        put16(out.pal_g,
              stored_component(c[1]) * 64 + stored_component(c[0]) * 8 + stored_component(c[2]));
    }
    return out;
}
