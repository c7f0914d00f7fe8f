// The tile painter run in-process: the bank rules of "-", "=" and "a", the paste keys,
// the clamped cursor, the grid on the screen, and the way back to Map mode.
#include "editor/subeditors/tile_painter.h"

#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace {

class TilePainter : public EditorTest {
protected:
    static constexpr int tile = 9;
    TilePainter() {
        ws.EditTile = tile;
        ws.MapCursor = ws.SavedMapCursor = {5, 6};
    }
    Word& pixel_at(int column, int row) { return ws.TileBank[tile][8 * row + column + 1]; }
    bool paint(std::initializer_list<std::string> keys) {
        press(keys);
        return run([&] { tile_painter(context); });
    }
};

}  // namespace

TEST_F(TilePainter, StepKeysKeepTheBankExceptAtColoursZeroAndFifteen) {
    struct Case {
        Word first;  // pixel 1 sets PainterBank
        Word value;  // the pixel at column 1, row 0
        const char* key;
        Word want;
    };
    const Case cases[] = {
        {16, 32, "-", 16},  // colour 0 of bank 2 goes to colour 0 of bank 1
        {48, 15, "=", 63},  // colour 15 of bank 0 goes to colour 15 of bank 3
        {0, 37, "-", 36},   // elsewhere the pixel stays in its own bank
        {48, 36, "=", 37}, {0, 0, "-", 0}, {32, 0, "-", 32},
    };
    for (const Case& c : cases) {
        pixel_at(0, 0) = c.first;
        pixel_at(1, 0) = c.value;
        ASSERT_TRUE(paint({key::right, c.key, "q"}));
        EXPECT_EQ(pixel_at(1, 0), c.want) << c.first << " " << c.value << " " << c.key;
    }
}

TEST_F(TilePainter, BankKeyMovesEveryPixelIntoTheNextBank) {
    for (int k = 1; k <= 64; ++k) ws.TileBank[tile][k] = static_cast<Word>((k % 2) * 32 + k % 16);
    ASSERT_TRUE(paint({"a", "q"}));  // pixel 1 is in bank 2
    for (int k = 1; k <= 64; ++k) ASSERT_EQ(ws.TileBank[tile][k], 48 + k % 16) << k;
    ASSERT_TRUE(paint({"a", "q"}));
    for (int k = 1; k <= 64; ++k) ASSERT_EQ(ws.TileBank[tile][k], k % 16) << k;
}

TEST_F(TilePainter, PickedValueIsPutDownUnchanged) {
    pixel_at(2, 2) = 5;
    pixel_at(7, 7) = 5;
    ws.PickedValue = 300;  // a tile number picked in Map mode
    ASSERT_TRUE(paint({"h", key::right, key::down, key::right, key::down, "H", "q"}));
    EXPECT_EQ(pixel_at(0, 0), 300);
    EXPECT_EQ(pixel_at(2, 2), 300);
    EXPECT_EQ(pixel_at(7, 7), 300);  // "H" reaches every pixel equal to the one under the cursor
    EXPECT_EQ(pixel_at(3, 3), 0);

    ws.PickedValue = 0;
    ASSERT_TRUE(paint({"g", key::down, key::down, "j", key::right, "k", "q"}));
    EXPECT_EQ(ws.PickedValue, 300);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(pixel_at(i, 2), 300) << "row 2, column " << i;
        EXPECT_EQ(pixel_at(1, i), 300) << "column 1, row " << i;
    }
    EXPECT_EQ(pixel_at(3, 3), 0);
}

TEST_F(TilePainter, GridShowsTheTileWithAClampedCursor) {
    for (int k = 1; k <= 64; ++k) ws.TileBank[tile][k] = static_cast<Word>(k + 100);
    press({""});
    for (int i = 0; i < 9; ++i) press({key::right, key::down});
    press({""});
    EXPECT_FALSE(run([&] { tile_painter(context); }));
    EXPECT_EQ(ws.MapCursor.column, 7);
    EXPECT_EQ(ws.MapCursor.row, 7);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            ASSERT_EQ(pixel(64 + 8 * c + 3, 64 + 8 * r + 3), 8 * r + c + 101) << c << "," << r;
    EXPECT_EQ(pixel(63, 63), ui_text);
    EXPECT_EQ(pixel(128, 128), ui_text);
    EXPECT_EQ(pixel(64, 64), 101);                // the first cursor went with a redraw
    EXPECT_EQ(pixel(64 + 56, 64 + 56), ui_text);  // the cursor at (7, 7)
    EXPECT_EQ(pixel(71 + 56, 71 + 56), ui_text);
}

TEST_F(TilePainter, QuitRepaintsThePanelAndGivesTheCursorBack) {
    pixel_at(0, 0) = 7;
    ASSERT_TRUE(paint({key::down, "q"}));
    EXPECT_EQ(ws.MapCursor.column, 5);
    EXPECT_EQ(ws.MapCursor.row, 6);
    EXPECT_EQ(pixel(63, 63), 0);  // the view's tile 0 where the grid border was
    EXPECT_EQ(pixel(300, 190), ui_background);
}
