// Shared by the sub-editors: their legend over the lower rows of the main legend, their
// keys, and the enlarged 16 x 16 grid of the sprite-sheet and mask editors (cell (c, r),
// column 1..16, row 0..15, covers x 10c..10c+9, y 8r+29..8r+36) with the preview frame beside it.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "editor/model/workspace.h"
#include "editor/session/key_dispatch.h"

class Channels;
class Screen;

// A sub-editor's key: after an undo or redo the grid is repainted, an arrow moves MapCursor
// (unclamped), and another key runs its command from the table.
After run_sub_editor_key(EditorContext& c, const EditKey& key,
                         std::span<const KeyCommand> commands);

// Runs a sub-editor's entry load. When it fails, the panel of the mode comes back before the
// failure goes on to the main loop, which shows it: the sub-editor never starts.
void load_on_entry(EditorContext& c, const std::function<void()>& load);
// "q": repaints the whole screen for the current mode (draw_panel) and leaves.
After quit_to_panel(EditorContext& e);
// Steps PainterBank: one up, and 3 goes back to 0.
void next_painter_bank(Word& bank);

// Twelve 7-character labels for text rows 11..22 at text column 33.
using SubLegend = std::array<std::string_view, 12>;

// Prints the labels, each followed by a line break, in the current text colour.
void print_sub_legend(Screen& screen, const SubLegend& legend);
// Fills the grid cell (column 1..16, row 0..15) with eight horizontal lines.
void fill_grid_cell(Screen& screen, int column, int row, int colour);
// The frame around the grid and the empty frame of the 32 x 32 preview, in the text colour.
void draw_grid_frames(Screen& screen);
// The cursor outline on the border pixels of grid cell (column, row), in the text colour.
void draw_grid_cursor(Screen& screen, int column, int row);
