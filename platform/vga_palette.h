// The palette a VGA card loads when it switches to the 320 x 200 x 256 mode.
#pragma once

#include <array>
#include <cstdint>

// 256 entries of red, green, blue, 0..63: the 16 text colours, 16 greys, nine rings of 24
// hues (three brightnesses, three saturations each), and 8 black entries.
const std::array<std::array<uint8_t, 3>, 256>& vga_default_palette();
