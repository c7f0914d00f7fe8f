// Undo and redo in the main loop as the screen shows them: the place of the step comes
// back and what changed is drawn again; and a failing file command, whose message waits
// over the view while the edits before it stay.
#include "editor_fixture.h"

namespace {

class UndoViewTest : public EditorTest {
protected:
    UndoViewTest() {
        fill_tile(ws, 1, [](int) { return 5; });
        fill_tile(ws, 2, [](int) { return 6; });
        for (int x = 1; x <= 64; ++x)
            for (int y = 1; y <= 64; ++y) ws.TileMap[x][y] = 1;
        draw_panel(ws, screen);
        history.start(ws);
    }
    void undo() { pass(key::ctrl_z); }
    void redo() { pass(key::ctrl_y); }
    // Inside view cell (column, row), away from a cursor frame.
    int cell_colour(int column, int row) const { return pixel(8 * column + 3, 8 * row + 12); }
    // The top-left pixel of view cell (column, row), where the Map frame lies.
    int frame_corner(int column, int row) const { return pixel(8 * column, 8 * row + 9); }
};

TEST_F(UndoViewTest, MapUndoComesBackToTheCellAndRedrawsIt) {
    passes({key::right, key::right, key::right, key::down, key::down, "=", key::right});
    ASSERT_EQ(ws.TileMap[4][3], 2);
    undo();
    EXPECT_EQ(ws.TileMap[4][3], 1);
    EXPECT_EQ(ws.MapCursor.column, 3);
    EXPECT_EQ(ws.MapCursor.row, 2);
    EXPECT_EQ(cell_colour(3, 2), 5);
    EXPECT_EQ(frame_corner(3, 2), ui_text);
    EXPECT_EQ(frame_corner(4, 2), 5);  // the frame it was at went
    redo();
    EXPECT_EQ(ws.TileMap[4][3], 2);
    EXPECT_EQ(cell_colour(3, 2), 6);

    // The view scrolls back to where the step was made and is drawn again.
    passes({"p", "l", key::left});
    undo();
    EXPECT_EQ(ws.MapView.column, 1);
    EXPECT_EQ(ws.MapView.row, 1);
    EXPECT_EQ(cell_colour(3, 2), 5);
    EXPECT_EQ(cell_colour(2, 1), 5);
}

TEST_F(UndoViewTest, ChangedTileIsRedrawnWhereverItShows) {
    pass("A");  // tile 1 moves to bank 1 in every cell of the view
    EXPECT_EQ(cell_colour(20, 15), 21);
    undo();
    EXPECT_EQ(ws.TileBank[1][1], 5);
    for (auto [column, row] : {std::pair{0, 0}, {20, 15}, {31, 19}})
        EXPECT_EQ(cell_colour(column, row), 5) << column << "," << row;
}

TEST_F(UndoViewTest, PaletteUndoSwitchesBackAndProgramsTheEntry) {
    passes({"a", key::right, "1", "m"});
    ASSERT_EQ(ws.Palette[1][1], 1);
    undo();
    EXPECT_EQ(ws.EditorMode, palette_mode);
    EXPECT_EQ(ws.PaletteCursor.colour, 1);
    EXPECT_EQ(ws.Palette[1][1], 0);
    EXPECT_EQ(screen.frame().dac[1][0], 0);
    // The Palette panel, with its legend, is on the screen again.
    const Frame legend = rendered_text(14, 33, "1 inc R", ui_text);
    for (int x = 256; x < 312; ++x)
        ASSERT_EQ(pixel(x, 108) == ui_text, legend.pixels[108 * 320 + x] != 0) << x;
    redo();
    EXPECT_EQ(screen.frame().dac[1][0], 8);
}

TEST_F(UndoViewTest, WalkUndoTakesTheMarksAway) {
    passes({"w", "="});
    ASSERT_EQ(pixel(2, 12), ui_text);  // the mark of value 1
    undo();
    EXPECT_EQ(ws.WalkMap[1][1], 0);
    EXPECT_EQ(pixel(2, 12), 5);
}

TEST_F(UndoViewTest, FailingExportShowsItsMessageAndKeepsTheEditsBeforeIt) {
    std::filesystem::create_directory("blocks.t");
    pass("=");
    press({"7"});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(run([this] { main_pass(context); }));  // the message waits for a key
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "mosaiko: Path/File access error: blocks.t: is a folder\n");
    EXPECT_EQ(pixel(21, 60), ui_text);  // the left edge of the message's frame
    EXPECT_EQ(ws.TileMap[1][1], 2);
    undo();
    EXPECT_EQ(ws.TileMap[1][1], 1);
}

}  // namespace
