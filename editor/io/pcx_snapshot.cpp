// g.pcx, 263041 bytes, an uncompressed 8-bit PCX that the PCX import reads back:
//   0       10, 5, 0 (no encoding), 8 bits per pixel
//   4       words xmin 0, ymin 0, xmax 511, ymax 511, resolution 100, 100
//   16      48-byte EGA palette, reserved byte: all 0
//   65      1 plane; words 512 bytes per line, 1 (palette information); 0s up to 128
//   128     512 lines of 512 pixel bytes, top line first
//   262272  12, then 256 x red, green, blue (Palette component x 32)
#include "pcx_snapshot.h"

#include <array>

#include "editor/model/workspace.h"
#include "map_picture.h"
#include "output_paths.h"
#include "platform/channels.h"

namespace {
constexpr int channel = 1;
constexpr int side = map_picture_side;

void write_zeros(Channels& files, int count) {
    for (int i = 0; i < count; ++i) files.write_byte(channel, 0);
}

void write_header(Channels& files) {
    for (int byte : {10, 5, 0, 8}) files.write_byte(channel, byte);
    for (int word : {0, 0, side - 1, side - 1, 100, 100}) files.write_word(channel, word);
    write_zeros(files, 48 + 1);
    files.write_byte(channel, 1);
    files.write_word(channel, side);
    files.write_word(channel, 1);
    write_zeros(files, 58);
}

void write_pixels(const Workspace& ws, Channels& files) {
    std::array<uint8_t, side> line;
    for (int y = 0; y < side; ++y) {
        map_picture_row(ws, y, line);
        files.write_bytes(channel, line);
    }
}

void write_palette(const Workspace& ws, Channels& files) {
    files.write_byte(channel, 12);
    for (const auto& entry : ws.Palette)
        for (int component = 1; component <= 3; ++component)
            files.write_byte(channel, 32 * entry[component]);
}
}  // namespace

void write_snapshot(const Workspace& ws, Channels& files, const OutputPaths& paths) {
    files.open_replacement(paths.path(OutputFile::g_pcx), channel);
    write_header(files);
    write_pixels(ws, files);
    write_palette(ws, files);
    files.close_file(channel);
}
