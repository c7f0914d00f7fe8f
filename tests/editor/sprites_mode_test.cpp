/*
 * Moves the sprite cursor over a view of 32 columns in which every cell is tile 1 in colour 5,
 * checking the steps and limits, which cells a move redraws, and how "6" takes the sprite sheet
 * from the screen.
 */
#include "editor_fixture.h"

namespace {

class SpritesModeTest : public EditorTest {
protected:
    SpritesModeTest() {
        fill_tile(ws, 1, [](int) { return 5; });
        for (int x = 1; x <= 64; ++x)
            for (int y = 1; y <= 64; ++y) ws.TileMap[x][y] = 1;
        ws.EditorMode = sprites_mode;
        draw_panel(ws, screen);
    }
    // Marks one pixel of every view cell in row 0, so that a redrawn cell shows again 5.
    void mark_row0() {
        for (int c = 0; c < 32; ++c) screen.plot(8 * c + 5, 12, 77);
    }
    bool redrawn(int column) const { return pixel(8 * column + 5, 12) == 5; }
};

TEST_F(SpritesModeTest, ArrowsStepByOneOrEightWithShiftAndStayInTheView) {
    ws.SpriteCursor = {236, 0};
    pass({key::right}, true);
    // Shift steps 8, but x stops at 240, and further down y stops at 144.
    EXPECT_EQ(ws.SpriteCursor.x, 240);
    pass({key::left});
    EXPECT_EQ(ws.SpriteCursor.x, 239);
    pass({key::down}, true);
    pass({key::up});
    EXPECT_EQ(ws.SpriteCursor.y, 7);
    ws.SpriteCursor = {0, 140};
    passes({{key::left}, {key::down}, {key::down}, {key::down}, {key::down}, {key::down}});
    EXPECT_EQ(ws.SpriteCursor.x, 0);
    EXPECT_EQ(ws.SpriteCursor.y, 144);
    // The frame: (x, y + 9)-(x + 15, y + 24).
    EXPECT_EQ(pixel(0, 153), ui_text);
    EXPECT_EQ(pixel(15, 168), ui_text);
    EXPECT_EQ(pixel(8, 160), 5);
}

TEST_F(SpritesModeTest, MoveRedrawsTheCellsAroundTheOldFrame) {
    struct Case {
        // Each case gives an old x and the inclusive range of view columns that show 5 again after
        // one move.
        int old_x, first, last;  // view columns redrawn
    };
    for (const Case& c : {Case{4, 0, 2}, Case{12, 1, 4}, Case{240, 29, 31}}) {
        SCOPED_TRACE(c.old_x);
        ws.SpriteCursor = {static_cast<Word>(c.old_x), 0};
        mark_row0();
        pass({key::down});
        for (int column = 0; column < 32; ++column)
            EXPECT_EQ(redrawn(column), column >= c.first && column <= c.last) << column;
    }
}

TEST_F(SpritesModeTest, SixTakesTheSheetFromTheScreenInTheSpriteEditor) {
    fill_tile(ws, 2, [](int) { return 0x2B; });
    ws.TileMap[1][1] = 2;
    redraw_view(ws, screen);
    ws.MapCursor = {3, 4};
    run_keys({"6"});
    // The byte 0x2B from the screen is read as bank 2 and value 0x0B.
    EXPECT_EQ(ws.SpriteSheet[1], 0x0B);
    EXPECT_EQ(ws.PainterBank, 2);
    EXPECT_EQ(ws.EditorMode, sprites_mode);
}

}  // namespace
