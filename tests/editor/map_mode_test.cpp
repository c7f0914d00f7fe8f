/*
 * Tests Map-mode commands run through main_pass on an EditorTest workspace. The commands cover
 * stepping a cell's tile through the 512-tile bank, shifting the 64x64 reachable map area,
 * rewriting colour banks, pick and put, turning the sprite sheet into 16 tiles, and opening the
 * tile painter. MapModeTest addresses map cells from 1, while the cursor is counted from 0
 * relative to the view origin.
 */
#include "editor_fixture.h"

namespace {

class MapModeTest : public EditorTest {
protected:
    // TileMap is indexed column first, both from 1.
    Word& cell(int column, int row) { return ws.TileMap[column][row]; }
    // Puts the cursor on map cell (column, row) with the view at its origin.
    void cursor_on(int column, int row) {
        // With the view at (1, 1), the cursor offset is the cell position minus one.
        ws.MapView = {1, 1};
        ws.MapCursor = {static_cast<Word>(column - 1), static_cast<Word>(row - 1)};
    }
};

TEST_F(MapModeTest, StepWrapsOverTheWholeBankAndRedrawsTheCell) {
    fill_tile(ws, 511, [](int) { return 44; });
    cursor_on(2, 1);
    // Stepping down from tile 0 wraps to 511, and the cell on screen is repainted in that tile's
    // colour 44.
    pass("-");
    EXPECT_EQ(cell(2, 1), 511);
    EXPECT_EQ(pixel(9, 10), 44);
    pass("=");
    EXPECT_EQ(cell(2, 1), 0);
    // 510 is what -3 + 1 gives modulo 512.
    cell(2, 1) = -3;  // a word that names no tile steps into the bank
    pass("=");
    EXPECT_EQ(cell(2, 1), 510);
}

TEST_F(MapModeTest, ShiftsMoveTheReachableAreaOnly) {
    // Each value records its original place, e.g. 702 started at (2, 7).
    for (int x = 1; x <= 128; ++x)
        for (int y = 1; y <= 64; ++y) cell(x, y) = static_cast<Word>(x + 100 * y);
    // "<" moves columns 1..64 left by one, clears column 64 and leaves column 65 onwards
    // untouched. "\\" then moves rows down, clearing row 1.
    pass("<");
    EXPECT_EQ(cell(1, 7), 2 + 700);
    EXPECT_EQ(cell(63, 64), 64 + 6400);
    EXPECT_EQ(cell(64, 7), 0);
    EXPECT_EQ(cell(65, 7), 65 + 700);
    pass("\\");
    EXPECT_EQ(cell(1, 1), 0);
    EXPECT_EQ(cell(1, 64), 2 + 6300);
    EXPECT_EQ(cell(100, 1), 100 + 100);
    pass(">");
    // ">" and "|" undo the first two shifts, clearing column 1 and row 64, since cells shifted out
    // are lost.
    pass("|");
    EXPECT_EQ(cell(2, 2), 2 + 200);  // back in place after the four shifts
    EXPECT_EQ(cell(1, 5), 0);
    EXPECT_EQ(cell(5, 64), 0);
}

TEST_F(MapModeTest, BankCommands) {
    // A pixel's bank is its high four bits. Each change keeps the low four bits and sets every
    // pixel to the new bank.
    fill_tile(ws, 3, [](int k) { return k == 1 ? 0x35 : 0x2A; });
    fill_tile(ws, 4, [](int k) { return k == 1 ? 0x14 : 0x27; });
    fill_tile(ws, 0, [](int) { return 0x21; });
    cursor_on(1, 1);
    cell(1, 1) = 3;
    // "A" steps the bank of the cell tile's first pixel, wrapping from 3 to 0, so 0x35 becomes
    // 0x05.
    pass("A");  // bank 3 steps to 0, every pixel keeps its colour
    EXPECT_EQ(ws.TileBank[3][1], 0x05);
    EXPECT_EQ(ws.TileBank[3][64], 0x0A);
    cell(1, 1) = 4;
    pass("A");  // first pixel bank 1: all pixels to bank 2
    EXPECT_EQ(ws.TileBank[4][1], 0x24);
    EXPECT_EQ(ws.TileBank[4][2], 0x27);
    fill_tile(ws, 9, [](int k) { return k == 1 ? 0x21 : 0x0F; });
    // "R" reaches tile 9 although the cell holds tile 4, and puts each of its pixels into the bank
    // of its first pixel, 2, so 0x0F becomes 0x2F.
    pass("R");
    EXPECT_EQ(ws.TileBank[9][64], 0x2F);
    EXPECT_EQ(ws.TileBank[0][1], 0x21);  // tile 0 is left alone
    EXPECT_EQ(pixel(1, 10), 0x27);       // the view was redrawn
}

TEST_F(MapModeTest, BankOfAFirstPixelOutsideTheBanksRoundsDownAndEndsInBankZero) {
    struct Case {
        std::string key;
        int first_pixel, new_first_pixel;
    };
    cursor_on(1, 1);
    cell(1, 1) = 5;
    // The bank is the value shifted right by four, which rounds negatives down: -20 is bank -2
    // with low nibble 0xC. Every out-of-range case here ends in bank 0 with its low nibble kept.
    for (const Case& c : {Case{"A", -1, 0x0F}, Case{"A", -20, 0x0C}, Case{"A", 0x4F, 0x0F},
                          Case{"R", -1, 0x0F}, Case{"R", -20, 0x0C}, Case{"R", 0x53, 0x03}}) {
        SCOPED_TRACE(c.key + " " + std::to_string(c.first_pixel));
        fill_tile(ws, 5, [&](int k) { return k == 1 ? c.first_pixel : 0x12; });
        pass(c.key);
        EXPECT_EQ(ws.TileBank[5][1], c.new_first_pixel);
        EXPECT_EQ(ws.TileBank[5][2], 16 * (c.new_first_pixel >> 4) + 2);
    }
}

TEST_F(MapModeTest, PickAndPut) {
    cursor_on(4, 4);
    cell(4, 4) = 37;
    // "g" picks the cell's value, Right moves one cell, and "h" puts the value there.
    passes({"g", {key::right}, "h"});
    EXPECT_EQ(ws.PickedValue, 37);
    EXPECT_EQ(cell(5, 4), 37);
}

TEST_F(MapModeTest, SpriteSheetBecomesSixteenNewTiles) {
    // Index 400 is marked so one pixel's destination can be traced.
    for (int i = 1; i <= 1024; ++i) ws.SpriteSheet[i] = static_cast<Word>(i % 16);
    ws.SpriteSheet[256 + 8 * 16 + 16] = 99;  // quarter 1, row 8, column 16
    ws.TileCount = 100;
    ws.MapView = {3, 5};
    ws.MapCursor = {2, 2};  // map cell (5, 7)
    // The 16 new tiles take numbers 101..116 and are laid 4 by 4 in reading order from the cursor
    // cell. (5, 7) gets 101, (8, 7) gets 104 and (8, 10) gets 116. The first tile's first pixel
    // row is the sheet's first 8 words.
    pass("P");
    EXPECT_EQ(ws.TileCount, 116);
    EXPECT_EQ(cell(5, 7), 101);
    EXPECT_EQ(cell(8, 7), 104);
    EXPECT_EQ(cell(8, 10), 116);
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(ws.TileBank[101][k], ws.SpriteSheet[k]);
    EXPECT_EQ(ws.TileBank[108][8 * 0 + 8], 99);  // block row 1, column 3: its top right
    EXPECT_EQ(ws.TileBank[116][64], ws.SpriteSheet[1024]);
}

TEST_F(MapModeTest, SpriteSheetIsRefusedWhereItWouldLeaveTheBankOrTheMap) {
    struct Case {
        int tile_count, view_row, cursor_row;  // map row view_row + cursor_row
    };
    // 496 + 16 tiles would pass tile 511. Rows 62..65 would pass map row 64. Both are refused with
    // nothing changed.
    for (const Case& c : {Case{496, 1, 0}, Case{100, 45, 17}}) {
        ws.TileCount = static_cast<Word>(c.tile_count);
        ws.MapView = {1, static_cast<Word>(c.view_row)};
        ws.MapCursor = {0, static_cast<Word>(c.cursor_row)};
        const auto map_before = ws.TileMap;
        const auto bank_before = ws.TileBank;
        pass("P");
        EXPECT_EQ(ws.TileCount, c.tile_count);
        EXPECT_EQ(ws.TileMap, map_before);
        EXPECT_EQ(ws.TileBank, bank_before);
    }
    // Tiles 496..511 fill rows 61..64, so (1, 64) is the first tile of the fourth row, 496 + 12.
    ws.TileCount = 495;  // the last 16 tiles fit exactly, at the last rows that fit
    ws.MapView = {1, 45};
    ws.MapCursor = {0, 16};
    pass("P");
    EXPECT_EQ(ws.TileCount, 511);
    EXPECT_EQ(cell(1, 64), 508);
}

TEST_F(MapModeTest, NewTileCopiesTheCellTileAndOpensThePainter) {
    fill_tile(ws, 7, [](int k) { return k; });
    ws.TileCount = 40;
    cell(3, 3) = 7;
    cell(9, 9) = 7;
    cursor_on(3, 3);
    // run_keys is used because "N" opens the painter, whose loop polls until the script runs out.
    // The new tile is TileCount + 1, and only the cursor cell takes it.
    run_keys({"N"});
    EXPECT_EQ(ws.TileCount, 41);
    EXPECT_EQ(ws.EditTile, 41);
    EXPECT_EQ(cell(3, 3), 41);
    EXPECT_EQ(cell(9, 9), 7);
    EXPECT_EQ(ws.TileBank[41], ws.TileBank[7]);
    EXPECT_EQ(ws.SavedMapCursor.column, 2);

    ws.TileCount = 511;  // a full bank refuses "N"
    const auto bank_before = ws.TileBank;
    ws.EditTile = 0;
    cursor_on(9, 9);
    pass("N");
    EXPECT_EQ(ws.TileCount, 511);
    EXPECT_EQ(cell(9, 9), 7);
    EXPECT_EQ(ws.EditTile, 0);
    EXPECT_EQ(ws.TileBank, bank_before);
}

TEST_F(MapModeTest, EditOpensThePainterOnTheCellTile) {
    cell(6, 2) = 12;
    cursor_on(6, 2);
    // "e" opens the painter on the existing tile 12 without adding one, and keeps the 0-based
    // cursor (5, 1) to return to.
    run_keys({"e"});
    EXPECT_EQ(ws.EditTile, 12);
    EXPECT_EQ(ws.SavedMapCursor.column, 5);
    EXPECT_EQ(ws.SavedMapCursor.row, 1);
}

}  // namespace
