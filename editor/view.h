// The screen layout of the main loop: map view, key legend and palette swatches.
#pragma once

class Screen;
struct Workspace;

// Fills the screen with the background, writes the legend of the current mode, draws the
// 64 swatches, then the view.
void draw_panel(const Workspace& ws, Screen& screen);
// All 32 x 20 view cells from the current view origin.
void redraw_view(const Workspace& ws, Screen& screen);
// One view cell, column 0..31, row 0..19 (the caller keeps it inside the view).
void draw_view_cell(const Workspace& ws, Screen& screen, int column, int row);
