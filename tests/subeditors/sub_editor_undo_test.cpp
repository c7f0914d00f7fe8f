// Undo and redo inside the three sub-editors: their own keys' steps, never their entry, the
// cursor back where the step was made and the grid repainted.
#include <gtest/gtest.h>

#include "editor/subeditors/mask_editor.h"
#include "editor/subeditors/sprite_editor.h"
#include "editor/subeditors/tile_painter.h"
#include "editor_fixture.h"

namespace {

class SubEditorUndo : public EditorTest {
protected:
    // Inside grid cell (column 1..16, row 0..15) of the sprite-sheet and mask editors.
    int grid_colour(int column, int row) const { return pixel(10 * column + 4, 8 * row + 32); }
};

std::vector<std::string> rights(int count) { return std::vector<std::string>(count, key::right); }

}  // namespace

TEST_F(SubEditorUndo, SpriteEditorUndoesItsKeysAcrossQuartersButNotTheLoadedSheet) {
    Bytes sheet;
    for (int i = 1; i <= 1024; ++i) put_word(sheet, 16 + i % 7);  // bank 1, colours 0..6
    put_file("spr.g1", sheet);
    ws.EditorMode = sprites_mode;
    // "=" at column 1 of quarter 0, sixteen Rights into quarter 1, "=" there.
    press({"1", "="});
    for (const std::string& right : rights(16)) press({right});
    press({"=", key::ctrl_z});
    EXPECT_FALSE(run([&] { sprite_editor(context, true); }));
    EXPECT_EQ(ws.SpriteSheet[257], 257 % 7);
    EXPECT_EQ(ws.SpriteSheet[1], 1 % 7 + 1);
    EXPECT_EQ(ws.SpriteQuarter, 256);
    for (int i = 1; i <= 256; ++i) ASSERT_EQ(ws.SpriteCell[i], ws.SpriteSheet[256 + i]) << i;

    // Back to the first "=" in quarter 0; the loaded sheet itself is not undone in here.
    ws.SpriteQuarter = 0;
    press({"1", "="});
    for (const std::string& right : rights(16)) press({right});
    press({"=", key::ctrl_z, key::ctrl_z, key::ctrl_z, ""});
    EXPECT_FALSE(run([&] { sprite_editor(context, true); }));
    for (int i = 1; i <= 1024; ++i) ASSERT_EQ(ws.SpriteSheet[i], i % 7) << i;
    EXPECT_EQ(ws.SpriteQuarter, 0);
    EXPECT_EQ(ws.MapCursor.column, 1);
    EXPECT_EQ(ws.MapCursor.row, 0);
    EXPECT_EQ(grid_colour(1, 0), 16 + 1 % 7);
    EXPECT_EQ(grid_colour(2, 0), 16 + 2 % 7);

    // A new run of the editor does not redo the steps of the last one.
    press({"1", key::ctrl_y, ""});
    EXPECT_FALSE(run([&] { sprite_editor(context, true); }));
    EXPECT_EQ(ws.SpriteSheet[1], 1 % 7);
}

TEST_F(SubEditorUndo, TilePainterUndoesItsPixelsAndStopsAtItsEntry) {
    constexpr int tile = 4;
    for (int k = 1; k <= 64; ++k) ws.TileBank[tile][k] = static_cast<Word>(k % 16);
    ws.TileCount = 4;
    ws.EditTile = tile;
    ws.PickedValue = 40;
    history.start(ws);
    ws.TileCount = 5;  // as "N" would leave it before the painter's first key
    press({"=", key::right, "h", key::ctrl_z, key::ctrl_z, key::ctrl_z, ""});
    EXPECT_FALSE(run([&] { tile_painter(context); }));
    for (int k = 1; k <= 64; ++k) ASSERT_EQ(ws.TileBank[tile][k], k % 16) << k;
    EXPECT_EQ(ws.TileCount, 5);
    EXPECT_EQ(pixel(64 + 3, 64 + 3), 1);  // the grid shows pixel 1 as it was

    // Back in the main loop the entry is one step.
    EXPECT_NE(history.undo(ws), nullptr);
    EXPECT_EQ(ws.TileCount, 4);
}

TEST_F(SubEditorUndo, MaskEditorUndoesAToggleAndRepaintsTheGrid) {
    put_file("mask.g2", words({0x0001}));
    ws.EditorMode = walk_mode;
    press({"2", "-", key::right, key::ctrl_z, ""});
    EXPECT_FALSE(run([&] { mask_editor(context); }));
    EXPECT_EQ(ws.SpriteCell[1], 1);
    EXPECT_EQ(ws.MapCursor.column, 1);
    EXPECT_EQ(grid_colour(1, 0), ui_mask_set);
    EXPECT_EQ(saved.unsaved(SavedCopies::mask, ws), false);
}
