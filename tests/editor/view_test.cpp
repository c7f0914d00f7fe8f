/*
 * Checks what the map view and the side panel put on the 320-pixel-wide screen. Map cells are 8 x
 * 8 pixels, with cell (0, 0) starting at pixel (0, 9). The panel legend is seven 8-pixel columns
 * from x = 256, one text row per legend line. Colour swatches sit in rows of 8 pixels from y =
 * 170.
 */
#include <array>
#include <string>

#include "editor_fixture.h"

namespace {

using ViewTest = EditorTest;

// Legend labels must appear exactly as the text layer renders them.
void expect_label(const Screen& screen, int row, const std::string& label) {
    // The legend row covers pixels y = 8 * (row - 1) to 8 * row - 1. Only "is this text colour" is
    // compared, so the background shade of the rendered frame does not matter.
    const Frame expected = rendered_text(row, 33, label, ui_text);
    for (int y = 8 * (row - 1); y < 8 * row; ++y)
        for (int x = 256; x < 256 + 8 * 7; ++x) {
            const int want = expected.pixels[y * 320 + x] == 0 ? ui_background : ui_text;
            ASSERT_EQ(screen.read_pixel(x, y) == ui_text, want == ui_text)
                << "row " << row << " label \"" << label << "\" at " << x << "," << y;
        }
}

TEST_F(ViewTest, ViewCellShowsTilePixelsAtOrigin) {
    fill_tile(ws, 7, [](int k) { return k - 1; });  // pixel k shows colour k-1
    // Cell (5, 4) shows TileMap[3 + 5][2 + 4], and it is drawn at x = 5 * 8 = 40, y = 9 + 4 * 8 =
    // 41.
    ws.MapView = {3, 2};
    ws.TileMap[3 + 5][2 + 4] = 7;
    draw_view_cell(ws, screen, 5, 4);
    for (int py = 0; py < 8; ++py)
        for (int px = 0; px < 8; ++px) EXPECT_EQ(pixel(40 + px, 41 + py), 8 * py + px);
    // Out-of-view cells and tile numbers beyond the bank are refused without touching
    // anything outside the arrays.
    ws.TileMap[3][2] = 600;
    // Cell (0, 0) maps to TileMap[3][2], whose number 600 is past the bank. The expected 9 is the
    // value just put in TileBank[0][1].
    ws.TileBank[0][1] = 9;
    draw_view_cell(ws, screen, 0, 0);
    EXPECT_EQ(pixel(0, 9), 9);
    draw_view_cell(ws, screen, 32, 20);
    draw_view_cell(ws, screen, -1, 0);
    // Pixel (256, 169) lies just past the 32 x 20 grid of cells (32 * 8 and 9 + 20 * 8), so
    // neither refused cell drew there.
    EXPECT_EQ(pixel(256, 169), 0);
}

TEST_F(ViewTest, PanelLayoutForEveryMode) {
    // Legend rows 14 to 22 of each mode; an empty string is checked as a blank row.
    const std::array<std::array<std::string, 9>, 4> mode_rows{{
        {"c PCX  ", "P spr2b", " g   h ", "get put", " area  ", "v/b def", "n put  ", "B 64x32",
         "e/N blk"},
        {"1 inc R", "2 inc G", "3 inc B", "- sav l", "_ loadl", "b black", "       ", "       ",
         ""},
        {"       ", "SHIFT  ", "goes 8 ", "       ", "d load ", "6 new  ", "       ", "       ",
         ""},
        {"       ", "- decr ", "= incr ", "f forgr", "g load ", "h/H sav", "e msked", "t msg  ",
         "u ugh  "},
    }};
    const std::array<std::string, 13> common{"eXit   ", "Map    ", "pAlette", "Sprites", "Walk   ",
                                             "4 g map", "5 g blk", "7 t blk", "8 t map", "9 pal  ",
                                             "   0   ", " o   p ", "   l   "};
    for (Word mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE(mode);
        ws.EditorMode = mode;
        draw_panel(ws, screen);
        // Rows 1 to 13 are the same in every mode.
        for (int row = 1; row <= 13; ++row) expect_label(screen, row, common[row - 1]);
        for (int row = 14; row <= 22; ++row) {
            const std::string& label = mode_rows[mode][row - 14];
            expect_label(screen, row, label.empty() ? "       " : label);
        }
        EXPECT_EQ(pixel(319, 199), ui_background);
        EXPECT_EQ(pixel(300, 180), ui_background);
    }
}

// Swatch (bank, colour) is 16 pixels wide at x = 16 * colour and holds value 16 * bank + colour.
// Column 16 * colour and row top + 7 are left as background for the frame.
TEST_F(ViewTest, SwatchesFillTheirCellsAndBankThreeIsCutByTheScreenEdge) {
    draw_panel(ws, screen);
    for (int bank = 0; bank < 4; ++bank)
        for (int colour = 0; colour < 16; ++colour) {
            const int top = 170 + 8 * bank;
            EXPECT_EQ(pixel(16 * colour + 1, top), 16 * bank + colour);
            // Bank 3 starts at y = 194, so top + 6 = 200 is off screen and is clipped to 199.
            EXPECT_EQ(pixel(16 * colour + 15, std::min(top + 6, 199)), 16 * bank + colour);
            EXPECT_EQ(pixel(16 * colour, top), ui_background);  // the gap for the frame
            if (bank < 3) {
                EXPECT_EQ(pixel(16 * colour + 8, top + 7), ui_background);
            }
        }
    // 48 is bank 3, colour 0. Row 193 is bank 2's gap row (186 + 7).
    EXPECT_EQ(pixel(8, 194), 48);
    EXPECT_EQ(pixel(8, 193), ui_background);
}

TEST_F(ViewTest, RedrawViewDrawsAllCellsFromTheOrigin) {
    // Tile t is filled with t, and every map column x holds tile x, so a pixel's value names the
    // map column it came from.
    for (int t = 1; t <= 64; ++t) fill_tile(ws, t, [t](int) { return t; });
    for (int x = 1; x <= 64; ++x)
        for (int y = 1; y <= 64; ++y) ws.TileMap[x][y] = static_cast<Word>(x);
    ws.MapView = {33, 45};
    redraw_view(ws, screen);
    // Origin (33, 45): cell (0, 0) shows column 33, and the last pixel of cell (31, 19) shows
    // column 33 + 31 = 64.
    EXPECT_EQ(pixel(0, 9), 33);
    EXPECT_EQ(pixel(255, 168), 64);
    EXPECT_EQ(pixel(256, 168), 0);
    EXPECT_EQ(pixel(0, 169), 0);
}

}  // namespace
