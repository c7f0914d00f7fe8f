// g.pcx, 263041 bytes, an uncompressed 8-bit PCX that the PCX import reads back:
//   0       10, 5, 0 (no encoding), 8 bits per pixel
//   4       words xmin 0, ymin 0, xmax 511, ymax 511, resolution 100, 100
//   16      48-byte EGA palette, reserved byte: all 0
//   65      1 plane; words 512 bytes per line, 1 (palette information); 0s up to 128
//   128     512 lines of 512 pixel bytes, top line first
//   262272  12, then 256 x red, green, blue (Palette component x 32)
#include "pcx_snapshot.h"

#include <cstdint>
#include <span>
#include <vector>

#include "editor/model/workspace.h"
#include "map_picture.h"
#include "output_paths.h"
#include "platform/channels.h"

namespace {
constexpr int side = map_picture_side;
constexpr size_t header_bytes = 128;
constexpr size_t snapshot_bytes = header_bytes + size_t(side) * side + 1 + 3 * 256;

void write_zeros(std::vector<uint8_t>& bytes, int count) { bytes.insert(bytes.end(), count, 0); }

void write_word(std::vector<uint8_t>& bytes, int word) {
    bytes.push_back(uint8_t(word));
    bytes.push_back(uint8_t(word >> 8));
}

void write_header(std::vector<uint8_t>& bytes) {
    bytes.insert(bytes.end(), {10, 5, 0, 8});
    for (int word : {0, 0, side - 1, side - 1, 100, 100}) write_word(bytes, word);
    write_zeros(bytes, 48 + 1);
    bytes.push_back(1);
    write_word(bytes, side);
    write_word(bytes, 1);
    write_zeros(bytes, 58);
}

void write_pixels(const Workspace& ws, std::vector<uint8_t>& bytes) {
    const size_t start = bytes.size();
    bytes.resize(start + size_t(side) * side);
    for (int y = 0; y < side; ++y)
        map_picture_row(ws, y, std::span(bytes).subspan(start + size_t(y) * side, side));
}

// Components are 0..7, so each byte is at most 224.
void write_palette(const Workspace& ws, std::vector<uint8_t>& bytes) {
    bytes.push_back(12);
    for (const auto& entry : ws.Palette)
        for (int component = 1; component <= 3; ++component)
            bytes.push_back(uint8_t(32 * entry[component]));
}
}  // namespace

void write_snapshot(const Workspace& ws, Channels& files, const OutputPaths& paths) {
    std::vector<uint8_t> bytes;
    bytes.reserve(snapshot_bytes);
    write_header(bytes);
    write_pixels(ws, bytes);
    write_palette(ws, bytes);
    files.replace_file(paths.path(OutputFile::g_pcx), bytes);
}
