/*
 * Draws the main loop's screen: draw_panel clears it, writes the common and the mode legends,
 * paints the 64 swatches and then every view cell, and the other functions repaint parts of it
 * later. A view cell shows, with plot, the 8 x 8 tile of the map cell at MapView plus the cell's
 * position. Cells outside the view or the map are skipped, so callers may pass neighbouring cells
 * freely.
 */
#include "view.h"

#include <array>
#include <string_view>

#include "editor/io/colour_word.h"
#include "editor/model/rounding.h"
#include "editor/model/tile_number.h"
#include "editor/model/workspace.h"
#include "platform/screen.h"

namespace {

constexpr int legend_column = 33;
constexpr int swatch_top = 170;

// Legend rows 1..13, the same in every mode.
constexpr std::array<std::string_view, 13> common_legend{
    "eXit   ", "Map    ", "pAlette", "Sprites", "Walk   ", "4 g map", "5 g blk",
    "7 t blk", "8 t map", "9 pal  ", "   0   ", " o   p ", "   l   ",
};

// Legend rows 14..22 of each mode; an empty label leaves its row as background.
constexpr std::array<std::array<std::string_view, 9>, 4> mode_legend{{
    {"c PCX  ", "P spr2b", " g   h ", "get put", " area  ", "v/b def", "n put  ", "B 64x32",
     "e/N blk"},
    {"1 inc R", "2 inc G", "3 inc B", "- sav l", "_ loadl", "b black", "       ", "       ", ""},
    {"       ", "SHIFT  ", "goes 8 ", "       ", "d load ", "6 new  ", "       ", "       ", ""},
    {"       ", "- decr ", "= incr ", "f forgr", "g load ", "h/H sav", "e msked", "t msg  ",
     "u ugh  "},
}};

// The row advances even for an empty label, so a blank label keeps the labels below it on their
// own rows.
void write_legend(Screen& screen, int first_row, const auto& labels) {
    int row = first_row;
    for (std::string_view label : labels) {
        if (!label.empty()) {
            screen.locate(row, legend_column);
            screen.print_text(label, true);
        }
        ++row;
    }
}

// Swatch j of bank i covers x 16j+1..16j+15, y 170+8i..176+8i; the last line of bank 3
// lies below the screen and is clipped.
void draw_swatches(Screen& screen) {
    for (int bank = 0; bank < 4; ++bank)
        for (int colour = 0; colour < 16; ++colour)
            for (int y = swatch_top + 8 * bank; y <= swatch_top + 6 + 8 * bank; ++y)
                screen.draw_line(16 * colour + 1, y, 16 * colour + 15, y, 16 * bank + colour);
}

}  // namespace

void draw_panel(const Workspace& ws, Screen& screen) {
    for (int y = 0; y < 200; ++y) screen.draw_line(0, y, 319, y, ui_background);
    screen.set_text_colour(ui_text);
    write_legend(screen, 1, common_legend);
    // at() throws for an EditorMode outside 0..3 instead of reading past the four mode legends.
    write_legend(screen, 14, mode_legend.at(ws.EditorMode));
    draw_swatches(screen);
    redraw_view(ws, screen);
}

void redraw_view(const Workspace& ws, Screen& screen) {
    for (int row = 0; row < view_rows; ++row)
        for (int column = 0; column < view_columns; ++column)
            draw_view_cell(ws, screen, column, row);
}

void draw_view_cell(const Workspace& ws, Screen& screen, int column, int row) {
    const int map_column = ws.MapView.column + column;
    const int map_row = ws.MapView.row + row;
    // A cell is drawn only inside the 32 x 20 view, and only where its map cell lies in the map,
    // whose indices start at 1. Example: MapView column 3 and view column 2 read map column 5.
    if (column < 0 || column >= view_columns || row < 0 || row >= view_rows || map_column < 1 ||
        map_column > Workspace::map_columns || map_row < 1 || map_row > Workspace::map_rows)
        return;
    const auto& tile = ws.TileBank[tile_or_blank(ws.TileMap[map_column][map_row])];
    for (int py = 0; py < 8; ++py)
        for (int px = 0; px < 8; ++px)
            screen.plot(8 * column + px, 8 * row + view_top + py, tile[8 * py + px + 1]);
}

void draw_outline(Screen& screen, int x1, int y1, int x2, int y2, int colour) {
    screen.draw_line(x1, y1, x2, y1, colour);
    screen.draw_line(x1, y1, x1, y2, colour);
    screen.draw_line(x1, y2, x2, y2, colour);
    screen.draw_line(x2, y1, x2, y2, colour);
}

void redraw_walk_cell(const Workspace& ws, Screen& screen, int column, int row) {
    for (int dx = 0; dx <= 1; ++dx)
        for (int dy = 0; dy <= 1; ++dy) draw_view_cell(ws, screen, 2 * column + dx, 2 * row + dy);
}

void redraw_around(const Workspace& ws, Screen& screen, int x, int y) {
    // Example: x 16 and y 24 give cell (2, 3), so view columns 1..4 and rows 2..5 are redrawn.
    const int column = divide_half_even(x, 8);
    const int row = divide_half_even(y, 8);
    for (int dy = -1; dy <= 2; ++dy)
        for (int dx = -1; dx <= 2; ++dx) draw_view_cell(ws, screen, column + dx, row + dy);
}

void show_palette_entry(const Workspace& ws, Screen& screen, int entry) {
    const auto& colour = ws.Palette[entry];
    screen.set_dac(entry, 8 * colour[component::blue], 8 * colour[component::green],
                   8 * colour[component::red]);
}

void draw_swatch_frame(Screen& screen, int colour, int bank, int frame_colour) {
    // The outline lies one pixel outside the swatch pixels x 16c+1..16c+15 and y 170+8b..176+8b,
    // so it runs through the gaps between swatches. For colour 2 of bank 1 it spans x 32..48 and y
    // 177..185.
    draw_outline(screen, 16 * colour, 8 * bank + 169, 16 * colour + 16, 8 * bank + 177,
                 frame_colour);
}
