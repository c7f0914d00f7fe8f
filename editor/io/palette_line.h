// The palette line pal.l: the 16 colours of one bank, copied between banks and runs.
#pragma once

#include "colour_word.h"

class Channels;
struct OutputPaths;
struct Workspace;

// Writes the colour words of entries 16 x bank + 0..15 over pal.l (bytes beyond them stay);
// a failure leaves the file as it was, or missing.
void save_palette_line(const Workspace& ws, Channels& files, const OutputPaths& paths, int bank);
// Reads 16 colour words into entries 16 x bank + 0..15 (a missing or short file gives
// black for the words it lacks).
void load_palette_line(Workspace& ws, Channels& files, const OutputPaths& paths, int bank);
