/*
 * Turns a frame into a palette PNG and writes it through a Channels of its own, as a replacement
 * opened on channel 1. write_png reports a failure as false. write_screen_file turns that false
 * into a Failure, and does nothing when no file is named.
 */
#include "png_write.h"

#include "channels.h"
#include "failure.h"
#include "png_encode.h"

namespace {

std::vector<uint8_t> encode_frame(const Frame& frame) {
    std::array<PngColour, 256> palette;
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = {to_8bit(frame.dac[i][0]), to_8bit(frame.dac[i][1]), to_8bit(frame.dac[i][2])};
    return encode_indexed_png(Frame::width, Frame::height, frame.pixels, palette);
}

}  // namespace

bool write_png(const std::string& file_name, const Frame& frame) {
    const std::vector<uint8_t> png = encode_frame(frame);
    if (png.empty()) return false;
    Channels files;  // its own: a replacement, so a reader never sees half a picture
    try {
        files.open_replacement(file_name, 1);
        files.write_bytes(1, png);
        files.close_file(1);
    } catch (const Failure&) {
        return false;
    }
    return true;
}

void write_screen_file(const std::string& file_name, const Frame& frame) {
    if (!file_name.empty() && !write_png(file_name, frame)) {
        fail("Cannot write the screen file " + file_name, "write " + file_name,
             file_name + ": the screen picture could not be written");
    }
}
