/*
 * Checks Walk mode, where each walk cell covers 16 x 16 pixels (2 x 2 map cells) from pixel (0,
 * 9). The tests cover the frame colour picked from a walk value, the flag keys acting on the cell
 * under the cursor, the marks and flag line drawn in a cell, the hidden cursor at an even view
 * origin, shifting, and walk.g files. A walk value keeps bit 0, a count of 2 * n in bits 1 to 3,
 * and bits 4, 5 and 6.
 */
#include "editor/modes/walk_mode.h"

#include "editor_fixture.h"

namespace {

class WalkModeTest : public EditorTest {
protected:
    // Every test starts in Walk mode with the panel already drawn.
    WalkModeTest() {
        ws.EditorMode = walk_mode;
        draw_panel(ws, screen);
    }
    Word& walk(int w, int v) { return ws.WalkMap[w][v]; }
};

TEST_F(WalkModeTest, FrameColourPrecedence) {
    struct Case {
        int cell, colour;
    };
    // Bits 4 and 5 beat bit 0, and bits 1 to 3 and 6 change nothing. 127 (all seven bits) gives
    // both-bits colour, and 15 gives the solid colour.
    for (const Case& c : {Case{0, ui_text}, Case{1, ui_walk_solid}, Case{16, ui_walk_bit4},
                          Case{17, ui_walk_bit4}, Case{32, ui_walk_bit5}, Case{48, ui_walk_bits45},
                          Case{49 + 64 + 14, ui_walk_bits45}, Case{1 + 14, ui_walk_solid}})
        EXPECT_EQ(walk_frame_colour(c.cell), c.colour) << c.cell;
}

TEST_F(WalkModeTest, FlagKeysActOnTheCellUnderTheCursor) {
    ws.MapView = {3, 5};  // cursor (0, 0) is walk cell (2, 3)
    passes({"t", "f"});
    // From 0, "t" then "f" leave 16 + 32.
    EXPECT_EQ(walk(2, 3), 48);
    EXPECT_EQ(pixel(0, 9), ui_walk_bits45);
    passes({"f", "-"});
    EXPECT_EQ(walk(2, 3), 17);
    // Pixel (15, 24) is the bottom-right frame pixel of cell (0, 0).
    EXPECT_EQ(pixel(15, 24), ui_walk_bit4);
    pass("F");
    EXPECT_EQ(walk(2, 3), 49);
    walk(2, 3) = 1 + 16 + 64 + 2 * 2;
    pass("=");  // value 3, only bit 0 kept
    EXPECT_EQ(walk(2, 3), 1 + 2 * 3);
    EXPECT_EQ(pixel(0, 9), ui_walk_solid);
    EXPECT_NE(pixel(5, 10), ui_walk_solid);  // flag line gone with the cell redraw
    // 14 holds count 7. "=" wraps it to 0, and with no bit 0 nothing else is kept.
    walk(2, 3) = 14;
    pass("=");
    EXPECT_EQ(walk(2, 3), 0);
}

TEST_F(WalkModeTest, MarksAndFlagLineShowTheCell) {
    ws.MapCursor = {1, 1};
    walk(2, 2) = 64 + 2 * 3;
    pass("");
    // Cursor (1, 1) is the cell drawn from x = 16, y = 9 + 16.
    const int x = 16, y = 16 + 9;
    EXPECT_EQ(pixel(x + 5, y + 1), ui_text);  // flag line in the frame colour
    for (int f = 1; f <= 7; ++f) {
        // Count 3 shows marks at x + 2, x + 4 and x + 6 on rows y + 2 and y + 13; bit 6 shows the
        // line on row y + 1.
        EXPECT_EQ(pixel(x + 2 * f, y + 2) == ui_text, f <= 3) << f;
        EXPECT_EQ(pixel(x + 2 * f, y + 13) == ui_text, f <= 3) << f;
    }
    EXPECT_NE(pixel(x + 2, y + 14), ui_text);
}

TEST_F(WalkModeTest, LoadingClearsTheMarksOfTheOldValue) {
    walk(1, 1) = 64 + 2 * 5;
    pass("");
    // Every byte of the file is 4, which is count 2 with no flags.
    put_file("walk.g", Bytes(1024, 2 * 2));
    pass("g");
    EXPECT_EQ(walk(1, 1), 4);
    // Mark 2 of cell (1, 1) stays, and mark 3 of the old count 5 is cleared.
    EXPECT_EQ(pixel(2 * 2, 9 + 2), ui_text);
    EXPECT_NE(pixel(2 * 3, 9 + 2), ui_text);
    EXPECT_NE(pixel(5, 9 + 1), ui_text);  // the flag line is gone too
}

TEST_F(WalkModeTest, NothingHappensAtAnEvenOrigin) {
    ws.MapView = {2, 1};
    ws.MapCursor = {3, 3};
    pass("t");
    pass({key::right});
    EXPECT_EQ(ws.MapCursor.column, 3);
    for (int w = 1; w <= 64; ++w)
        for (int v = 1; v <= 64; ++v) ASSERT_EQ(walk(w, v), 0);
    // After "p" the view column is 3, and the cursor's cell is walk (5, 4).
    pass("p");  // view column 3: the walk cursor comes back
    pass("t");
    EXPECT_EQ(walk(2 + 3, 4), 16);
}

TEST_F(WalkModeTest, ShiftsComeBackUnlessPushedPastColumn64) {
    walk(32, 1) = 5;
    passes({">", ">", "<", "<"});
    EXPECT_EQ(walk(32, 1), 5);
    // 33 shifts push column 32 past column 64, so shifting back brings zeros.
    for (int i = 0; i < 33; ++i) pass(">");
    for (int i = 0; i < 33; ++i) pass("<");
    EXPECT_EQ(walk(32, 1), 0);
    walk(1, 32) = 9;
    passes({"\\", "|"});
    EXPECT_EQ(walk(1, 32), 9);
}

TEST_F(WalkModeTest, SaveAndLoadWalkFile) {
    for (int w = 1; w <= 33; ++w)
        for (int v = 1; v <= 33; ++v) walk(w, v) = static_cast<Word>((w * 7 + v) % 128);
    pass("h");
    const Bytes full = file("walk.g");
    ASSERT_EQ(full.size(), 1024u);
    // The file is row by row: cell (w = 2, v = 3) is byte 2 * 32 + 1, and it holds (14 + 3) % 128
    // = 17.
    EXPECT_EQ(full[(3 - 1) * 32 + (2 - 1)], (2 * 7 + 3) % 128);
    const auto before = ws.WalkMap;
    for (int w = 1; w <= 33; ++w)
        for (int v = 1; v <= 33; ++v) walk(w, v) = 1;
    pass("g");
    for (int w = 1; w <= 32; ++w)
        for (int v = 1; v <= 32; ++v) ASSERT_EQ(walk(w, v), before[w][v]);
    EXPECT_EQ(walk(33, 1), 1);  // outside the file's 32 x 32 cells

    std::filesystem::remove(folder / "walk.g");
    pass("H");
    // "H" writes the first 16 rows, 512 bytes.
    EXPECT_EQ(file("walk.g").size(), 512u);
    pass("g");  // rows 17..32 read past the end: 0
    EXPECT_EQ(walk(5, 17), 0);
    EXPECT_EQ(walk(5, 16), before[5][16]);
}

}  // namespace
