// Sprites mode: placing the 16 x 16 frame from which the sprite-sheet editor takes its sheet.
#pragma once

#include "mode_pass.h"

// One Sprites pass: arrow keys (8 pixels with Shift), "d"/"6" into the sprite-sheet
// editor, the redraw of the old frame's cells and the frame.
PassEnd sprites_pass(EditorContext& c, const std::string& key);

// Redraws the 4 x 4 view cells around the cell nearest to the view pixel (x, y): they always
// hold a 16 x 16 frame whose top-left pixel is there.
void redraw_around(const Workspace& ws, Screen& screen, int x, int y);
