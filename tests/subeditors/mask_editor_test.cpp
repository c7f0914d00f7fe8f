// The mask editor run in-process: the slot prompt, the grid from mask.g, the edit keys,
// the first pass from a Walk-mode cursor, saving and leaving.
#include "editor/subeditors/mask_editor.h"

#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace {

class MaskEditor : public EditorTest {
protected:
    MaskEditor() { ws.EditorMode = walk_mode; }
    bool edit(std::initializer_list<std::string> keys) {
        press(keys);
        return run([&] { mask_editor(context); });
    }
    int grid_colour(int column, int row) const { return pixel(10 * column + 4, 8 * row + 32); }
};

}  // namespace

TEST_F(MaskEditor, LoadsTheSlotAndShowsSetValuesInTheMaskColour) {
    put_file("mask.g3", words({0x0001, 0x8000, -1}));  // rows 3..15 lie past the end
    ws.MapCursor = {2, 1};
    EXPECT_FALSE(edit({"G", "0", "q", key::up, "3", ""}));  // only a slot key ends the prompt
    for (int c = 1; c <= 16; ++c) {
        EXPECT_EQ(grid_colour(c, 0), c == 1 ? ui_mask_set : 0) << c;
        EXPECT_EQ(grid_colour(c, 1), c == 16 ? ui_mask_set : 0) << c;
        EXPECT_EQ(grid_colour(c, 2), ui_mask_set) << c;
        for (int r = 3; r < 16; ++r) ASSERT_EQ(ws.SpriteCell[16 * r + c], 0);
    }
    EXPECT_EQ(pixel(9, 28), ui_text);
    EXPECT_EQ(pixel(253, 96), ui_text);
    EXPECT_EQ(pixel(230, 80), 0);                   // nothing drawn inside the preview frame
    EXPECT_EQ(pixel(10 * 2, 8 * 1 + 29), ui_text);  // the cursor
}

TEST_F(MaskEditor, EditsAndSavesWithColumnOneInBitZero) {
    put_file("mask.g7", Bytes(36, 0x55));  // longer than a mask: the tail stays
    // The Walk cursor's column 0 is brought into the grid before "-" is read.
    ws.MapCursor = {0, 0};
    ASSERT_TRUE(edit({"7", "-", key::down, "j", "f", "j", key::down, "-", "-", key::down, "f",
                      key::right, "-", "s", "7", "q"}));
    Bytes want = words({0x5554, 0xFFFF, 0x5555, 0x0002});
    for (int r = 4; r < 16; ++r) put_word(want, 0x5555);
    want.resize(36, 0x55);
    EXPECT_EQ(file("mask.g7"), want);
    EXPECT_EQ(ws.MapCursor.column, 0);  // given back
}

TEST_F(MaskEditor, SavingKeepsThePromptAndQuitRepaints) {
    EXPECT_FALSE(edit({"1", "s", "2", ""}));
    EXPECT_EQ(file("mask.g2"), Bytes(32, 0));
    const int prompt_pixels = [&] {
        int n = 0;
        for (int y = 16; y < 24; ++y)
            for (int x = 16; x < 112; ++x) n += pixel(x, y) != 0;
        return n;
    }();
    EXPECT_GT(prompt_pixels, 0);  // "SLOT #2" on text row 3

    ws.MapCursor = {4, 4};
    ASSERT_TRUE(edit({"1", "q"}));
    EXPECT_EQ(ws.MapCursor.column, 4);
    EXPECT_EQ(pixel(9, 28), 0);
    EXPECT_EQ(pixel(300, 190), ui_background);
}
