// A picture as every reader gives it, whatever its file format: the size, 256 colours of
// 8-bit components and one palette index per pixel.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Colour {
    uint8_t red = 0, green = 0, blue = 0;
};

struct Picture {
    int32_t width = 0, height = 0;
    std::array<Colour, 256> colours{};
    std::vector<uint8_t> pixels;  // width * height indices, rows from the top

    // The palette index at column x, row y from the top; 0 outside the picture.
    int pixel(int64_t x, int64_t y) const {
        if (x < 0 || x >= width || y < 0 || y >= height) return 0;
        return pixels[size_t(y * width + x)];
    }
};

// Why a picture is not imported: the line the screen shows and, for standard error, the
// reason with its numbers.
struct PictureRefusal {
    std::string screen_line;
    std::string reason;
};

// An import path's rules on sizes. A reader calls it with the size from the header before
// it decodes any pixel; it throws PictureRefusal for a size the path does not take, and it
// takes no size that is not positive or that the map could not hold.
using SizeCheck = std::function<void(int64_t width, int64_t height)>;
