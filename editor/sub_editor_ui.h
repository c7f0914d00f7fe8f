// Shared by the sub-editors: their legend over the lower rows of the main legend, the
// arrow keys, and the enlarged 16 x 16 grid of the sprite-sheet and mask editors (cell (c, r),
// column 1..16, row 0..15, covers x 10c..10c+9, y 8r+29..8r+36) with the preview frame beside it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "mode_pass.h"
#include "workspace.h"

class Channels;
class Screen;

// Moves the cursor one step for an arrow key (Up: row - 1, Left: column - 1, Right:
// column + 1, Down: row + 1), unclamped; false for any other key.
bool move_by_arrow(const std::string& key, CellPos& cursor);

// What the pass does after a key: nothing more, repaint the editor, or leave it.
enum class After { keep, redraw, leave };

struct KeyCommand {
    std::string_view key;
    After (*run)(EditorContext&);
};

// An arrow moves MapCursor (unclamped); another key runs its command from the table.
template <size_t N>
After run_key(EditorContext& e, const std::string& key, const std::array<KeyCommand, N>& commands) {
    if (move_by_arrow(key, e.ws.MapCursor)) return After::keep;
    for (const KeyCommand& command : commands)
        if (command.key == key) return command.run(e);
    return After::keep;
}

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
