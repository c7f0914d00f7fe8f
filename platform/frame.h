#pragma once

#include <array>
#include <cstdint>

// What a VGA mode 13h screen shows: 320 x 200 colour numbers and a 256-entry palette of
// 6-bit red, green, blue. Backends present it; the headless backend saves it as PNG.
struct Frame {
    static constexpr int width = 320;
    static constexpr int height = 200;
    std::array<uint8_t, width * height> pixels{};   // row-major, y * 320 + x
    std::array<std::array<uint8_t, 3>, 256> dac{};  // red, green, blue, 0..63
};

// A 6-bit palette component at full 8-bit scale: 0 -> 0, 63 -> 255.
constexpr uint8_t to_8bit(uint8_t component) {
    return static_cast<uint8_t>((component << 2) | (component >> 4));
}
