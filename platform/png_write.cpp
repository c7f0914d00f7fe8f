// PNG layout written here: IHDR 320 x 200, bit depth 8, colour type 3 (palette), no
// interlace; PLTE with 256 RGB entries; IDAT rows of one colour number per pixel.
#include "png_write.h"

#include <spng.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "failure.h"

namespace {

using SpngContext = std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)>;

bool write_to(std::FILE* file, const Frame& frame) {
    SpngContext png(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    if (!png) return false;
    spng_ihdr header{};
    header.width = Frame::width;
    header.height = Frame::height;
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_INDEXED;
    spng_plte palette{};
    palette.n_entries = 256;
    for (int i = 0; i < 256; ++i)
        palette.entries[i] = {to_8bit(frame.dac[i][0]), to_8bit(frame.dac[i][1]),
                              to_8bit(frame.dac[i][2]), 255};
    return spng_set_png_file(png.get(), file) == 0 && spng_set_ihdr(png.get(), &header) == 0 &&
           spng_set_plte(png.get(), &palette) == 0 &&
           spng_encode_image(png.get(), frame.pixels.data(), frame.pixels.size(), SPNG_FMT_PNG,
                             SPNG_ENCODE_FINALIZE) == 0;
}

}  // namespace

bool write_png(const std::string& file_name, const Frame& frame) {
    const std::string temporary = file_name + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    const bool written = write_to(file, frame);
    const bool closed = std::fclose(file) == 0;
    std::error_code error;
    if (written && closed) std::filesystem::rename(temporary, file_name, error);
    if (!written || !closed || error) {
        std::filesystem::remove(temporary, error);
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
