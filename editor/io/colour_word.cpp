/*
 * Packs a Palette entry's three 3-bit components into the 9-bit colour word, and unpacks a word
 * back into them.
 */
#include "colour_word.h"

#include <cstdint>

#include "editor/model/workspace.h"

using namespace component;

int colour_word(const Workspace& ws, int entry) {
    const auto& colour = ws.Palette[entry];
    // Green 5, red 3 and blue 1 give 5 x 64 + 3 x 8 + 1 = 345.
    return (colour[green] & 7) * 64 + (colour[red] & 7) * 8 + (colour[blue] & 7);
}

void set_from_colour_word(Workspace& ws, int entry, int word) {
    auto& colour = ws.Palette[entry];
    colour[red] = static_cast<int16_t>((word & 0x38) / 8);
    colour[green] = static_cast<int16_t>((word & 0x1C0) / 64);
    colour[blue] = static_cast<int16_t>(word & 7);
}
