// The screen layout of the main loop: the 32 x 20 map view (x 0..255, y 9..168), the key
// legend at text columns 33..39, and the 4 x 16 palette swatches below the view.
#pragma once

class Screen;
struct Workspace;

constexpr int view_columns = 32;
constexpr int view_rows = 20;
constexpr int view_top = 9;  // y of view row 0; view cell (c, r) covers x 8c.., y 8r+9..

// Fills the screen with the background, writes the legend of the current mode, draws the
// 64 swatches, then the view.
void draw_panel(const Workspace& ws, Screen& screen);
// All 32 x 20 view cells from the current view origin.
void redraw_view(const Workspace& ws, Screen& screen);
// One view cell, column 0..31, row 0..19; a cell outside the view or the map is skipped.
void draw_view_cell(const Workspace& ws, Screen& screen, int column, int row);
// The four edges of the rectangle (x1, y1)-(x2, y2); edges off the screen are clipped.
void draw_outline(Screen& screen, int x1, int y1, int x2, int y2, int colour);
// The four view cells under walk cell (column, row) of the view; cells beyond the view are
// skipped (a cursor may lie beyond it for one pass after "w").
void redraw_walk_cell(const Workspace& ws, Screen& screen, int column, int row);
// Redraws the 4 x 4 view cells around the cell nearest to the view pixel (x, y): they always
// hold a 16 x 16 frame whose top-left pixel is there.
void redraw_around(const Workspace& ws, Screen& screen, int x, int y);
// Programs display entry `entry` from the Palette (components x 8).
void show_palette_entry(const Workspace& ws, Screen& screen, int entry);
// The frame around swatch (colour, bank) in frame_colour: the outline runs through the gaps
// around the swatch; bank 3's bottom edge (y 201) is off the screen.
void draw_swatch_frame(Screen& screen, int colour, int bank, int frame_colour);
