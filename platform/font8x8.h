// The text layer's 8 x 8 font: one glyph per printable ASCII character.
#pragma once

#include <array>
#include <cstdint>

// Glyph rows top to bottom; bit 7 is the leftmost pixel. Characters outside ' '..'~'
// show as '?'.
const std::array<uint8_t, 8>& glyph(char c);
