#include "vga_palette.h"

#include <cstddef>

namespace {

using Palette = std::array<std::array<uint8_t, 3>, 256>;

constexpr std::array<std::array<uint8_t, 3>, 16> text_colours{{
    {0, 0, 0},
    {0, 0, 42},
    {0, 42, 0},
    {0, 42, 42},
    {42, 0, 0},
    {42, 0, 42},
    {42, 21, 0},
    {42, 42, 42},
    {21, 21, 21},
    {21, 21, 63},
    {21, 63, 21},
    {21, 63, 63},
    {63, 21, 21},
    {63, 21, 63},
    {63, 63, 21},
    {63, 63, 63},
}};

constexpr std::array<uint8_t, 16> greys{0,  5,  8,  11, 14, 17, 20, 24,
                                        28, 32, 36, 40, 45, 50, 56, 63};

// Each ring walks the hue circle blue, magenta, red, yellow, green, cyan in 24 steps
// between its lowest and highest component, through three levels in between.
constexpr std::array<std::array<uint8_t, 5>, 9> ring_levels{{
    {0, 16, 31, 47, 63},
    {31, 39, 47, 55, 63},
    {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},
    {14, 17, 21, 24, 28},
    {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},
    {8, 10, 12, 14, 16},
    {11, 12, 13, 15, 16},
}};

// Which level (index into a ring's five) each component takes at each of the 24 steps.
constexpr std::array<std::array<uint8_t, 3>, 24> ring_steps{{
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
}};

Palette build() {
    Palette palette{};
    std::size_t entry = 0;
    for (const auto& colour : text_colours) palette[entry++] = colour;
    for (uint8_t grey : greys) palette[entry++] = {grey, grey, grey};
    for (const auto& levels : ring_levels) {
        for (const auto& step : ring_steps) {
            palette[entry++] = {levels[step[0]], levels[step[1]], levels[step[2]]};
        }
    }
    return palette;  // entries 248..255 stay black
}

}  // namespace

const Palette& vga_default_palette() {
    static const Palette palette = build();
    return palette;
}
