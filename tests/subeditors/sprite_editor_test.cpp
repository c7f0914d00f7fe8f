// The sprite-sheet editor run in-process: entry from the screen and from a slot, the
// cursor's way into the grid and across quarters, the edit keys, and the three exits.
#include "editor/subeditors/sprite_editor.h"

#include <gtest/gtest.h>

#include "editor/io/sprite_files.h"
#include "editor/subeditors/sprite_sheet_edits.h"
#include "editor/view/view.h"
#include "editor_fixture.h"

namespace {

// Gives the sheet index of sheet pixel (sx, sy). Quarters run 0 top-left, 1 top-right, 2
// bottom-left and 3 bottom-right, and each is numbered 16 x 16 row by row from 1. For example,
// (24, 24) gives 256 * 3 + 16 * 8 + 8 + 1 = 905.
int index_of(int sx, int sy) {
    return 256 * (2 * (sy / 16) + sx / 16) + 16 * (sy % 16) + sx % 16 + 1;
}

class SpriteEditor : public EditorTest {
protected:
    SpriteEditor() { ws.EditorMode = sprites_mode; }

    // Enters as from a slot, so the first pressed key answers the slot prompt. The tests expect
    // true when "q" or an export ends the editor, and false when the script ends with an empty key
    // instead.
    bool enter_from_slot() {
        return run([&] { sprite_editor(context, true); });
    }
    // Grid cell (column 1..16, row 0..15) away from its cursor edges.
    int grid_colour(int column, int row) const { return pixel(10 * column + 4, 8 * row + 32); }
    // Checks that SpriteCell mirrors the current quarter of SpriteSheet, that both the grid and
    // the 32 x 32 preview show those values, and that the frame points are drawn.
    void expect_editor_shown() {
        for (int i = 1; i <= 256; ++i)
            ASSERT_EQ(ws.SpriteCell[i], ws.SpriteSheet[ws.SpriteQuarter + i]);
        // A shown colour is the value plus 16 per bank, kept to 8 bits: value 5 in bank 3 shows as
        // 53.
        const int bank = 16 * ws.PainterBank;
        for (int r = 0; r < 16; ++r)
            for (int c = 1; c <= 16; ++c)
                ASSERT_EQ(grid_colour(c, r), (ws.SpriteCell[16 * r + c] + bank) & 255)
                    << c << "," << r;
        for (int sy = 0; sy < 32; ++sy)
            for (int sx = 0; sx < 32; ++sx)
                ASSERT_EQ(pixel(221 + sx, 64 + sy),
                          (ws.SpriteSheet[index_of(sx, sy)] + bank) & 255);
        // These points lie just outside the grid and the preview, and they must be in the text
        // colour while the editor is on the screen.
        for (auto [x, y] : {std::pair{9, 28}, {170, 157}, {220, 63}, {253, 96}})
            EXPECT_EQ(pixel(x, y), ui_text) << x << "," << y;
    }
};

}  // namespace

TEST_F(SpriteEditor, SixGrabsTheSquareUnderTheFrameAfterErasingTheFrame) {
    for (int c = 1; c <= 64; ++c)
        for (int r = 1; r <= 64; ++r)
            ws.TileMap[c][r] = static_cast<Word>((3 * c + 5 * r) % 40 + 1);
    for (int n = 1; n <= 41; ++n)
        for (int k = 1; k <= 64; ++k) ws.TileBank[n][k] = static_cast<Word>((n + 3 * k) % 64);
    // The grabbed 32 x 32 square starts at the frame's corner (12, 29), so the values must match
    // the view underneath and not the outline's ui_text.
    ws.SpriteCursor = {12, 20};
    draw_panel(ws, screen);
    draw_outline(screen, 12, 29, 27, 44, ui_text);  // the Sprites-mode frame
    // The view starts at screen row 9 with 8 x 8 tiles, and both tables are 1-based. For example,
    // (12, 29) is map cell (2, 3), pixel 4 * 8 + 4 + 1 = 37 of its tile.
    const auto shown = [&](int x, int y) {          // what the view shows at screen (x, y)
        const int tile = ws.TileMap[x / 8 + 1][(y - 9) / 8 + 1];
        return ws.TileBank[tile][(y - 9) % 8 * 8 + x % 8 + 1];
    };

    // Gives one empty pass, after which the script ends with the editor still on the screen for
    // the checks.
    press({""});
    EXPECT_FALSE(run([&] { sprite_editor(context, false); }));
    for (int sy = 0; sy < 32; ++sy)
        for (int sx = 0; sx < 32; ++sx)
            ASSERT_EQ(ws.SpriteSheet[index_of(sx, sy)], shown(12 + sx, 29 + sy) & 15)
                << sx << "," << sy;
    // The bank comes from the colour of the top-left pixel, while each sheet value keeps only its
    // low four bits.
    EXPECT_EQ(ws.PainterBank, shown(12, 29) / 16);
    expect_editor_shown();
    EXPECT_EQ(pixel(10 * 1, 8 * 0 + 29), ui_text);  // cursor at column 1, row 0
}

TEST_F(SpriteEditor, DTakesTheBankFromTheFirstValueAndKeepsFourBits) {
    Bytes sheet;
    for (int i = 1; i <= 1024; ++i) put_word(sheet, i == 1 ? 0x35 : i);
    put_file("spr.g4", sheet);
    ws.SpriteQuarter = 512;
    press({"G", "0", "4", ""});  // only a slot key ends the prompt
    EXPECT_FALSE(enter_from_slot());
    // The first value 0x35 gives bank 3 and value 5. The remaining values, up to 1024, keep only
    // their low four bits.
    EXPECT_EQ(ws.PainterBank, 3);
    EXPECT_EQ(ws.SpriteSheet[1], 5);
    for (int i = 2; i <= 1024; ++i) ASSERT_EQ(ws.SpriteSheet[i], i & 15);
    // SpriteQuarter 512 survives the load, so the grid holds quarter 2.
    for (int i = 1; i <= 256; ++i) ASSERT_EQ(ws.SpriteCell[i], ws.SpriteSheet[512 + i]);
    expect_editor_shown();
}

TEST_F(SpriteEditor, CursorEntersTheGridBeforeTheFirstKeyAndIsGivenBack) {
    // Map-mode cursor (31, 19): column and row both lie outside the grid.
    ws.MapCursor = {31, 19};
    ws.PickedValue = 9;
    press({"1", "h", "f", "q"});
    ASSERT_TRUE(enter_from_slot());
    // Column 31 and row 19 both lie beyond 16, so quarter 3 opens with the cursor at column 1, row
    // 0. There "h" puts down the picked 9 and "f" copies the row into RowBuffer.
    EXPECT_EQ(ws.SpriteQuarter, 768);
    EXPECT_EQ(ws.SpriteSheet[768 + 1], 9);
    EXPECT_EQ(ws.RowBuffer[1], 9);
    // "q" puts the Map-mode cursor back as it was.
    EXPECT_EQ(ws.MapCursor.column, 31);
    EXPECT_EQ(ws.MapCursor.row, 19);
}

TEST_F(SpriteEditor, ArrowsCrossIntoTheNeighbouringQuarter) {
    Bytes sheet;
    for (int i = 1; i <= 1024; ++i) put_word(sheet, (i - 1) / 256);
    put_file("spr.g1", sheet);
    ws.MapCursor = {20, 5};  // column 20 in quarter 0 opens quarter 1 at column 1
    press({"1", "=", key::left, "=", ""});
    EXPECT_FALSE(enter_from_slot());
    // Each value started as its quarter number. "=" raised column 1 of quarter 1 from 1 to 2, then
    // Left reached column 16 of quarter 0 and raised it from 0 to 1.
    EXPECT_EQ(ws.SpriteSheet[256 + 16 * 5 + 1], 2);  // quarter 1, column 1
    EXPECT_EQ(ws.SpriteSheet[16 * 5 + 16], 1);       // quarter 0, column 16
    EXPECT_EQ(ws.SpriteQuarter, 0);
    EXPECT_EQ(ws.MapCursor.column, 16);
    expect_editor_shown();
}

TEST_F(SpriteEditor, EditKeysActOnTheValueUnderTheCursor) {
    struct Case {
        const char* name;
        Word start;  // quarter 0, column 1, row 0, where the cursor starts
        std::vector<std::string> keys;
        Word picked;
        int index;  // the sheet value checked
        Word want;
    };
    // "-" stops at colour 0 and "=" stops at 15, but pasted values outside 0..15 still step by
    // one. "h" puts a picked tile number down unchanged.
    const Case cases[] = {
        {"- at colour 0", 0, {"-"}, 0, 1, 0},
        {"= at colour 15", 15, {"="}, 0, 1, 15},
        {"- on a pasted value", 0, {"h", "-"}, 37, 1, 36},
        {"= on a pasted value", 0, {"h", "="}, 37, 1, 38},
        {"g then h elsewhere", 7, {"g", key::right, "h"}, 300, 2, 7},
        {"a tile number from Map mode", 0, {"h"}, 300, 1, 300},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh workspace, and the one-word file loads as that value followed by
        // zeros.
        ws = Workspace{};
        ws.PickedValue = c.picked;
        // Column 1, row 0 of the grid is sheet index 1.
        ws.MapCursor = {1, 0};
        Bytes sheet;
        put_word(sheet, c.start);
        put_file("spr.g1", sheet);
        press({"1"});
        press(c.keys);
        press({"q"});
        ASSERT_TRUE(enter_from_slot()) << c.name;
        EXPECT_EQ(ws.SpriteSheet[c.index], c.want) << c.name;
    }
}

TEST_F(SpriteEditor, RowCopyMirrorAndReplaceAll) {
    // Row 0 of quarter 0 holds 0..15; elsewhere quarters 0 and 2 hold 0, quarters 1 and 3 hold 1.
    Bytes sheet;
    for (int i = 1; i <= 1024; ++i) put_word(sheet, i <= 16 ? i - 1 : (i - 1) / 256 % 2);
    put_file("spr.g2", sheet);
    ws.MapCursor = {1, 0};
    ws.PickedValue = 12;
    // Copy row 0 into row 1, mirror the quarter, then replace every 0 of the sheet by 12.
    press({"2", "f", key::down, "j", "i", key::down, "H", ""});
    EXPECT_FALSE(enter_from_slot());
    for (int c = 1; c <= 16; ++c) {
        // After "i", row 0 reads 15 down to 0, so column c holds 16 - c. The 0 in column 16 became
        // 12 when "H", on the 0 at row 2, column 1, replaced every 0 of the sheet.
        const int mirrored = 16 - c;
        EXPECT_EQ(ws.SpriteSheet[c], mirrored == 0 ? 12 : mirrored) << c;
        EXPECT_EQ(ws.SpriteSheet[16 + c], mirrored == 0 ? 12 : mirrored) << c;
    }
    EXPECT_EQ(ws.SpriteSheet[16 * 5 + 3], 12);
    // Quarter 1 holds 1s, which don't match the replaced 0, so it is left alone.
    EXPECT_EQ(ws.SpriteSheet[300], 1);
    EXPECT_EQ(ws.SpriteSheet[600], 12);  // quarter 2 matched too
    expect_editor_shown();               // and the preview shows it
}

TEST_F(SpriteEditor, ScrollReloadsTheQuarterAndBankKeyRecolours) {
    Bytes sheet;
    for (int i = 1; i <= 1024; ++i) put_word(sheet, i % 16);
    put_file("spr.g3", sheet);
    ws.SpriteQuarter = 256;
    press({"3", "o", "a", "a", ""});
    EXPECT_FALSE(enter_from_slot());
    SheetValues want{};
    for (int i = 1; i <= 1024; ++i) want[i] = static_cast<Word>(i % 16);
    // The expected sheet is the same left scroll applied to the loaded values.
    scroll_sheet_left(want);
    EXPECT_EQ(ws.SpriteSheet, want);
    // The first value 1 gives bank 0, and the two "a" presses raise it to 2.
    EXPECT_EQ(ws.PainterBank, 2);
    expect_editor_shown();
}

TEST_F(SpriteEditor, BankKeyWrapsFromThreeToZero) {
    Bytes sheet;
    put_word(sheet, 0x30);
    put_file("spr.g1", sheet);
    press({"1", "a", "q"});
    ASSERT_TRUE(enter_from_slot());
    // 0x30 gives bank 3, and "a" past 3 wraps to 0.
    EXPECT_EQ(ws.PainterBank, 0);
}

TEST_F(SpriteEditor, SavesWriteTheLatestEdits) {
    ws.MapCursor = {2, 0};
    // Slot 1 is missing and loads as zeros. "=" makes the value at index 2 (byte 2) equal 1 before
    // "z 5" saves the whole sheet; the second "=" makes it 2 before "s 6" saves only the 512-byte
    // quarter.
    press({"1", "=", "z", "5", "=", "s", "6", ""});
    EXPECT_FALSE(enter_from_slot());
    const Bytes sheet = file("spr.g5");
    ASSERT_EQ(sheet.size(), 2048u);
    EXPECT_EQ(word_at(sheet, 2), 1);
    const Bytes quarter = file("spr.g6");
    ASSERT_EQ(quarter.size(), 512u);
    EXPECT_EQ(word_at(quarter, 2), 2);
}

// Quitting restores the cursor to (7, 3) and repaints the panel over the grid.
TEST_F(SpriteEditor, QuitRepaintsThePanelAndGivesTheCursorBack) {
    ws.MapCursor = {7, 3};
    press({"1", key::down, "q"});
    ASSERT_TRUE(enter_from_slot());
    EXPECT_EQ(ws.MapCursor.column, 7);
    EXPECT_EQ(ws.MapCursor.row, 3);
    EXPECT_EQ(pixel(9, 28), 0);  // the view's blank tile 0, no grid border
    EXPECT_EQ(pixel(300, 190), ui_background);
}

TEST_F(SpriteEditor, ExportsLeaveTheEditorOnTheScreen) {
    struct Case {
        std::string key;
        std::string file;
        size_t size;
    };
    // The workspace carries over between cases, and only the cursor is reset. "b" answers the
    // export's slot prompt, and the editor ends without a "q".
    for (const Case& c : {Case{"Z", "gbablk32.tb", 512}, Case{"6", "spr.tb", 128}}) {
        ws.MapCursor = {4, 2};
        press({"1", c.key, "b"});
        ASSERT_TRUE(enter_from_slot()) << c.key;
        EXPECT_EQ(file(c.file).size(), c.size) << c.key;
        EXPECT_EQ(ws.MapCursor.column, 4);
        EXPECT_EQ(pixel(9, 28), ui_text) << c.key;  // the grid border is still there
    }
}
