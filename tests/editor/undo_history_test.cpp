// The undo history on a bare workspace: what a step keeps and gives back, the redo steps a
// new step drops, the oldest steps the limits drop, and the steps a sub-editor reaches.
#include "editor/session/undo_history.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class UndoHistoryTest : public testing::Test {
protected:
    std::unique_ptr<Workspace> ws_ptr = std::make_unique<Workspace>();
    Workspace& ws = *ws_ptr;
};

TEST_F(UndoHistoryTest, OneStepPerRecordGivesBackEveryPartAndItsPlace) {
    UndoHistory history(ws);
    const auto before = std::make_unique<Workspace>(ws);
    ws.TileMap[3][2] = 7;
    ws.TileBank[511][64] = 9;
    ws.TileCount = 4;
    ws.Palette[63][3] = 5;
    ws.WalkMap[128][64] = 1;
    ws.SpriteSheet[1024] = 2;
    ws.SpriteCell[1] = 1;
    ws.PickedValue = 300;
    ws.RegionCorners.second = {12, 6};
    ws.EditorMode = walk_mode;
    ws.MapView = {3, 5};
    ws.MapCursor = {2, 1};
    history.record(ws);
    const auto after = std::make_unique<Workspace>(ws);

    // Moving the cursor or the view is no step.
    ws.MapCursor = {9, 9};
    ws.MapView = {1, 1};
    history.record(ws);
    ASSERT_EQ(history.steps(), 1u);

    const EditStep* undone = history.undo(ws);
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(ws.TileMap, before->TileMap);
    EXPECT_EQ(ws.TileBank, before->TileBank);
    EXPECT_EQ(ws.TileCount, 0);
    EXPECT_EQ(ws.Palette, before->Palette);
    EXPECT_EQ(ws.WalkMap, before->WalkMap);
    EXPECT_EQ(ws.SpriteSheet, before->SpriteSheet);
    EXPECT_EQ(ws.SpriteCell, before->SpriteCell);
    EXPECT_EQ(ws.PickedValue, 0);
    EXPECT_EQ(ws.RegionCorners.second.column, 0);
    EXPECT_EQ(undone->place.mode, walk_mode);
    EXPECT_EQ(undone->place.view.column, 3);
    EXPECT_EQ(undone->place.map_cursor.column, 2);
    EXPECT_EQ(history.undo(ws), nullptr);

    ASSERT_NE(history.redo(ws), nullptr);
    EXPECT_EQ(ws.TileMap, after->TileMap);
    EXPECT_EQ(ws.TileBank, after->TileBank);
    EXPECT_EQ(ws.WalkMap, after->WalkMap);
    EXPECT_EQ(ws.RegionCorners.second.row, 6);
    EXPECT_EQ(history.redo(ws), nullptr);
}

TEST_F(UndoHistoryTest, StepNamesEveryWordItChanged) {
    UndoHistory history(ws);
    ws.TileMap[5][7] = 1;
    ws.TileMap[5][9] = 1;  // two words apart: one run with the word between
    ws.TileBank[20][1] = 3;
    ws.Palette[17][2] = 1;
    history.record(ws);
    const EditStep* step = history.undo(ws);
    ASSERT_NE(step, nullptr);
    std::vector<std::pair<DataPart, int>> words;
    step->for_each_word([&](DataPart part, int index) { words.emplace_back(part, index); });
    const std::vector<std::pair<DataPart, int>> expected{
        {DataPart::tile_map, 5 * 65 + 7}, {DataPart::tile_map, 5 * 65 + 8},
        {DataPart::tile_map, 5 * 65 + 9}, {DataPart::tile_bank, 20 * 65 + 1},
        {DataPart::palette, 17 * 4 + 2},
    };
    EXPECT_EQ(words, expected);
}

TEST_F(UndoHistoryTest, NewStepAfterAnUndoDropsTheRedoSteps) {
    UndoHistory history(ws);
    for (Word value : {1, 2, 3}) {
        ws.PickedValue = value;
        history.record(ws);
    }
    history.undo(ws);
    history.undo(ws);
    EXPECT_EQ(ws.PickedValue, 1);
    ws.TileCount = 5;
    history.record(ws);
    EXPECT_EQ(history.redo(ws), nullptr);
    EXPECT_EQ(history.steps(), 2u);
    history.undo(ws);
    history.undo(ws);
    EXPECT_EQ(ws.PickedValue, 0);
    EXPECT_EQ(ws.TileCount, 0);
}

TEST_F(UndoHistoryTest, LimitsDropTheOldestSteps) {
    // Three steps are kept whatever they cost; beyond them none fit in no memory.
    UndoHistory history(ws, 3, 0);
    for (Word value = 1; value <= 5; ++value) {
        ws.PickedValue = value;
        history.record(ws);
    }
    EXPECT_EQ(history.steps(), 3u);
    while (history.undo(ws)) {
    }
    EXPECT_EQ(ws.PickedValue, 2);  // the steps to 1 and to 2 went first

    // Under the memory limit the steps stay beyond the minimum.
    UndoHistory roomy(ws, 3, UndoHistory::kept_bytes);
    for (Word value = 1; value <= 10; ++value) {
        ws.PickedValue = value;
        roomy.record(ws);
    }
    EXPECT_EQ(roomy.steps(), 10u);
    EXPECT_GT(roomy.memory(), 0u);
}

TEST_F(UndoHistoryTest, SubEditorReachesOnlyItsOwnStepsAndItsEntryIsAStepOfTheMainLoop) {
    UndoHistory history(ws);
    ws.TileMap[1][1] = 4;  // an edit of the main loop
    history.record(ws);
    ws.TileCount = 1;  // what "N" does before the painter's first key
    ws.SavedMapCursor = {6, 2};
    history.enter_sub_editor(ws, EditorLoop::tile_painter);
    ws.MapCursor = {3, 3};
    ws.TileBank[1][28] = 9;
    history.record(ws);

    const EditStep* step = history.undo(ws);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->place.loop, EditorLoop::tile_painter);
    EXPECT_EQ(step->place.editor_cursor.column, 3);
    EXPECT_EQ(step->place.map_cursor.column, 6);
    EXPECT_EQ(history.undo(ws), nullptr);  // the entry is not the painter's
    EXPECT_EQ(ws.TileCount, 1);
    history.leave_sub_editor();

    // A later run of a sub-editor does not reach the steps of an earlier one.
    history.redo(ws);
    history.enter_sub_editor(ws, EditorLoop::tile_painter);
    EXPECT_EQ(history.undo(ws), nullptr);
    history.leave_sub_editor();

    history.undo(ws);
    history.undo(ws);
    history.undo(ws);
    EXPECT_EQ(ws.TileCount, 0);
    EXPECT_EQ(ws.TileMap[1][1], 0);
}

TEST_F(UndoHistoryTest, RevertPutsBackTheLastStepAndAbsorbedCellIsNoStep) {
    UndoHistory history(ws);
    ws.SpriteSheet[5] = 3;
    history.record(ws);
    ws.SpriteCell[9] = 8;  // a quarter loaded into the sprite-sheet editor's copy
    history.absorb_sprite_cell(ws);
    history.record(ws);
    EXPECT_EQ(history.steps(), 1u);

    ws.SpriteSheet[5] = 4;  // a command that then failed
    ws.PickedValue = 2;
    history.revert(ws);
    EXPECT_EQ(ws.SpriteSheet[5], 3);
    EXPECT_EQ(ws.PickedValue, 0);
    EXPECT_EQ(ws.SpriteCell[9], 8);
}

}  // namespace
