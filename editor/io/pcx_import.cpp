/*
 * Imports a PCX picture into the workspace. import_pcx opens the picture channel and reads the
 * header. It refuses bad sizes before setting the picture size and palette entries 0..63. It then
 * hands cut_picture a PcxPixels reader, closes the channel and merges the tiles. PcxPixels reads
 * raw data directly and decodes run-length data on demand, one band of 8 scanlines at a time,
 * keeping its place in the stream between calls.
 */
#include "pcx_import.h"

#include <algorithm>

#include "picture_bytes.h"
#include "picture_tiles.h"
#include "platform/console.h"

namespace {

constexpr int64_t pixel_data = 128;
constexpr int64_t palette_size = 768;

int64_t size_from_corners(PictureBytes& bytes, int64_t min_offset, int64_t max_offset) {
    // Wraps to 16 bits: Xmin 0 and Xmax 32767 give 32768, which becomes -32768, so such a size
    // reaches the refusals as negative.
    return int16_t(int16_t(bytes.word(max_offset)) - int16_t(bytes.word(min_offset)) + 1);
}

}  // namespace

PcxLayout read_pcx_layout(PictureBytes& bytes) {
    PcxLayout layout;
    layout.run_length = bytes.at(2) == 1;
    layout.width = size_from_corners(bytes, 4, 8);
    layout.height = size_from_corners(bytes, 6, 10);
    layout.bytes_per_line = bytes.word(66);
    return layout;
}

std::array<int, 3> pcx_colour(PictureBytes& bytes, int i) {
    // Colour i lies at L - 768 + 3i; in a file shorter than 768 bytes these offsets fall outside
    // the file and read 0.
    const int64_t entry = bytes.length() - palette_size + 3 * int64_t(i);
    return {bytes.at(entry), bytes.at(entry + 1), bytes.at(entry + 2)};
}

PcxPixels::PcxPixels(const PcxLayout& layout, PictureBytes& bytes)
    : layout_(layout),
      bytes_(bytes),
      kept_columns_(std::clamp<int64_t>(std::min(layout.width, layout.bytes_per_line), 0, 65535)) {
    if (layout_.run_length) rows_.resize(size_t(8 * kept_columns_));
}

int PcxPixels::at(int64_t x, int64_t y) {
    if (x < 0 || x >= layout_.width || y < 0 || y >= layout_.height) return 0;
    // Uncompressed rows are width bytes long, whatever bytes_per_line says.
    if (!layout_.run_length) return bytes_.at(pixel_data + y * layout_.width + x);
    if (x >= kept_columns_) return 0;
    if (y / 8 != band_) decode_band(y / 8);
    return rows_[size_t((y % 8) * kept_columns_ + x)];
}

void PcxPixels::restart() {
    in_ = pixel_data;
    out_ = 0;
    run_left_ = 0;
}

void PcxPixels::decode_band(int64_t band) {
    // Only a backward request restarts; a forward one continues from in_ and out_, decoding the
    // skipped bands without keeping them.
    if (band < band_) restart();
    std::fill(rows_.begin(), rows_.end(), 0);
    band_ = band;
    const int64_t line = layout_.bytes_per_line;
    const int64_t first = 8 * band * line;
    const int64_t end = first + 8 * line;
    // Runs may cross scanline ends; the stream is one sequence of scanlines.
    while (out_ < end) {
        if (run_left_ == 0) {
            // Leaves in_ and out_ where they are, so the rows not reached stay 0, now and on later
            // calls.
            if (in_ >= bytes_.length()) return;  // the rest reads 0
            const int code = bytes_.at(in_++);
            run_left_ = 1;
            run_value_ = code;
            if (code >= 0xC0) {
                // The low 6 bits give the count: 0xC3 0x05 yields three bytes of 5, while 0xC0
                // consumes its value byte and yields nothing.
                run_left_ = code & 0x3F;
                run_value_ = bytes_.at(in_++);
                continue;
            }
        }
        --run_left_;
        const int64_t at = out_++;
        // Bytes below first belong to bands before this one and are discarded.
        if (at < first) continue;
        const int64_t column = at % line;
        // Columns past the picture width are padding and are dropped; with a line of 40 bytes and
        // first at 320, byte 365 goes to row 1, column 5.
        if (column < kept_columns_)
            rows_[size_t(((at - first) / line) * kept_columns_ + column)] = uint8_t(run_value_);
    }
}

void import_pcx(Workspace& ws, Devices& devices, bool seeded, bool ask_name) {
    Channels& files = devices.files;
    if (ask_name) {
        devices.console.print_text("PCX ", false);
        ws.PictureFileName = devices.console.input_text();
    }
    files.open_file(ws.PictureFileName, picture_channel);
    ChannelBytes bytes(files, picture_channel);
    const PcxLayout layout = read_pcx_layout(bytes);
    // All three refusals run before the workspace is changed.
    refuse_unless_multiple_of_8(devices, layout.width);
    refuse_unless_multiple_of_8(devices, layout.height);
    refuse_unless_fits_map(devices, layout.width, layout.height);
    ws.PictureWidth = int32_t(layout.width);
    ws.PictureHeight = int32_t(layout.height);
    for (int i = 0; i < 64; ++i) {
        const auto [red, green, blue] = pcx_colour(bytes, i);
        set_picture_colour(ws, devices, i, red, green, blue);
    }
    PcxPixels pixels(layout, bytes);
    cut_picture(ws, files, offset_window(ws, 0, 0),
                [&](int64_t x, int64_t y) { return pixels.at(x, y); });
    files.close_file(picture_channel);
    // The merge runs after the channel is closed, so the picture file is no longer open.
    merge_picture_tiles(ws, devices, seeded);
}
