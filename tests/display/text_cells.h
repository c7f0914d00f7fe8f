// Checks a text row on a frame against the font, for in-process and PNG screens alike.
#pragma once

#include <string>

#include "platform/font8x8.h"

// Empty when the cells from text row, column (from 1) show text, glyph pixels in colour
// and all others colour 0; else the first pixel that differs. pixel_at(x, y) -> colour.
template <class PixelAt>
std::string text_mismatch(PixelAt pixel_at, int row, int column, const std::string& text,
                          int colour) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto& rows = glyph(text[i]);
        const int left = 8 * (column - 1 + static_cast<int>(i)), top = 8 * (row - 1);
        for (int dy = 0; dy < 8; ++dy) {
            for (int dx = 0; dx < 8; ++dx) {
                const int expected = (rows[dy] & (0x80 >> dx)) ? colour : 0;
                const int actual = pixel_at(left + dx, top + dy);
                if (actual != expected) {
                    return "'" + std::string(1, text[i]) + "' at (" + std::to_string(left + dx) +
                           "," + std::to_string(top + dy) + "): " + std::to_string(actual) +
                           " instead of " + std::to_string(expected);
                }
            }
        }
    }
    return "";
}
