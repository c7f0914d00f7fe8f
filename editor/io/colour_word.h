// The 9-bit colour word of pal.g and pal.l: bits 0-2 blue, 3-5 red, 6-8 green.
#pragma once

struct Workspace;

// The components of a Palette entry, each 0..7.
namespace component {
constexpr int red = 1, green = 2, blue = 3;
}

// green x 64 + red x 8 + blue of Palette entry `entry`.
int colour_word(const Workspace& ws, int entry);
// Sets the three components of `entry` from a colour word; bits 9..15 are ignored.
void set_from_colour_word(Workspace& ws, int entry, int word);
