// Palette mode: editing the colours of entries 0..63 on the swatch strip.
#pragma once

#include "mode_pass.h"

// One Palette pass: the commands, programming the entry under the cursor, the arrow keys,
// the swatch frame and the colour lines.
PassEnd palette_pass(EditorContext& c, const std::string& key);
// Programs display entry `entry` from the Palette (components x 8).
void show_palette_entry(const Workspace& ws, Screen& screen, int entry);
// The frame around swatch (colour, bank) in frame_colour: the outline runs through the gaps
// around the swatch; bank 3's bottom edge (y 201) is off the screen.
void draw_swatch_frame(Screen& screen, int colour, int bank, int frame_colour);
