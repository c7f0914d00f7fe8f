// The palette line pal.l: the 16 colours of one bank, copied between banks and runs.
#pragma once

#include <cstdint>

class Channels;
struct Workspace;

// The components of a Palette entry, each 0..7.
namespace component {
constexpr int red = 1, green = 2, blue = 3;
}

// green x 64 + red x 8 + blue: the colour word of pal.l and pal.g.
int colour_word(const Workspace& ws, int entry);
// Sets the three components of `entry` from a colour word; bits 9..15 are ignored.
void set_from_colour_word(Workspace& ws, int entry, int word);
// Writes the colour words of entries 16 x bank + 0..15 over pal.l.
void save_palette_line(const Workspace& ws, Channels& files, int bank);
// Reads 16 colour words into entries 16 x bank + 0..15 (a missing or short file gives
// black for the words it lacks).
void load_palette_line(Workspace& ws, Channels& files, int bank);
