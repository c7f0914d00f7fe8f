// PNG layout written here: IHDR 320 x 200, bit depth 8, colour type 3 (palette), no
// interlace; PLTE with 256 RGB entries; IDAT rows of one colour number per pixel.
#include "png_write.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "failure.h"

namespace {

// libpng reports errors by longjmp; this function holds no C++ objects that need unwinding.
bool write_to(std::FILE* file, const Frame& frame) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, Frame::width, Frame::height, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    for (int i = 0; i < 256; ++i) {
        palette[i] = {to_8bit(frame.dac[i][0]), to_8bit(frame.dac[i][1]), to_8bit(frame.dac[i][2])};
    }
    png_set_PLTE(png, info, palette, 256);
    png_write_info(png, info);
    for (int y = 0; y < Frame::height; ++y) {
        png_write_row(png, &frame.pixels[y * Frame::width]);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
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
