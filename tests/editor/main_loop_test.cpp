#include "editor_fixture.h"
#include "platform/failure.h"

namespace {

class MainLoopTest : public EditorTest {
protected:
    MainLoopTest() {
        // Tile 1 is colour 5 everywhere, so the whole view shows 5 after a redraw.
        fill_tile(ws, 1, [](int) { return 5; });
        for (int x = 1; x <= 64; ++x)
            for (int y = 1; y <= 64; ++y) ws.TileMap[x][y] = 1;
        draw_panel(ws, screen);
    }
    // A pixel of view cell (10, 10) that only a redraw of the view paints over.
    void mark_view() { screen.plot(83, 92, 77); }
    bool view_redrawn() const { return pixel(83, 92) == 5; }
};

TEST_F(MainLoopTest, ExitEndsTheProgramAtOnce) {
    press({"x"});
    EXPECT_THROW(main_pass(context), ProgramEnd);
}

TEST_F(MainLoopTest, ScrollingIsClampedAndRedrawsOnlyWhenTheOriginMoves) {
    mark_view();
    pass("0");  // already at row 1
    EXPECT_EQ(ws.MapView.row, 1);
    EXPECT_FALSE(view_redrawn());
    pass("l");
    EXPECT_EQ(ws.MapView.row, 2);
    EXPECT_TRUE(view_redrawn());

    ws.MapView = {33, 45};
    mark_view();
    passes({"p", "l"});
    EXPECT_EQ(ws.MapView.column, 33);
    EXPECT_EQ(ws.MapView.row, 45);
    EXPECT_FALSE(view_redrawn());
    pass("o");
    EXPECT_EQ(ws.MapView.column, 32);
    EXPECT_TRUE(view_redrawn());
}

TEST_F(MainLoopTest, ModeSwitchRepaintsInTheSamePassOnlyWhenTheModeChanges) {
    mark_view();
    pass("m");
    EXPECT_FALSE(view_redrawn());
    pass("a");
    EXPECT_EQ(ws.EditorMode, palette_mode);
    EXPECT_TRUE(view_redrawn());
    // The Palette legend and the Palette pass's colour lines are there after this pass.
    const Frame expected = rendered_text(14, 33, "1 inc R", ui_text);
    EXPECT_EQ(pixel(257, 105) == ui_text, expected.pixels[105 * 320 + 257] != 0);
    EXPECT_EQ(pixel(16 * 0, 169), ui_text);  // swatch frame of entry 0
    // Capitals are Map commands, not mode keys.
    pass("A");
    EXPECT_EQ(ws.EditorMode, palette_mode);
}

TEST_F(MainLoopTest, WalkKeyHalvesTheCursorOnEveryPress) {
    struct Case {
        CellPos before, after_w;
    };
    for (const Case& c : {Case{{31, 19}, {15, 9}}, Case{{5, 3}, {2, 2}}, Case{{0, 0}, {0, 0}}}) {
        ws.EditorMode = map_mode;
        ws.MapCursor = c.before;
        pass("w");  // halved to (16, 10) and so on, then clamped by the Walk pass
        EXPECT_EQ(ws.MapCursor.column, c.after_w.column);
        EXPECT_EQ(ws.MapCursor.row, c.after_w.row);
    }
    ws.MapCursor = {15, 9};
    pass("");  // the walk frame of cell (15, 9)
    pass("w");
    EXPECT_EQ(ws.MapCursor.column, 8);
    EXPECT_EQ(ws.MapCursor.row, 4);
    // No frame is left behind at (15, 9).
    EXPECT_EQ(pixel(240, 153), 5);
    pass("m");  // back in Map mode the cursor keeps its walk values
    EXPECT_EQ(ws.MapCursor.column, 8);
    EXPECT_EQ(ws.MapCursor.row, 4);
    EXPECT_EQ(pixel(64, 41), ui_text);  // Map frame of view cell (8, 4)
}

TEST_F(MainLoopTest, WalkCursorOutsideTheViewAfterHalvingIsSafeAtAnEvenOrigin) {
    ws.MapView = {2, 1};
    ws.MapCursor = {31, 19};
    pass("w");  // (16, 10): the Walk pass is skipped at an even view column
    EXPECT_EQ(ws.MapCursor.column, 16);
    pass("p");  // column 3: the pass clamps to (15, 9); the old cells lie beyond the view
    EXPECT_EQ(ws.MapCursor.column, 15);
    EXPECT_EQ(ws.MapCursor.row, 9);
    pass("");  // the view redraw of the scroll covered the frame; the next pass draws it
    EXPECT_EQ(pixel(240, 153), ui_text);  // walk frame, cell bit 0 clear
}

}  // namespace
