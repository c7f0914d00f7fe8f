/*
 * Holds the helpers every sub-editor shares: a key step that repaints after an undo or redo, moves
 * MapCursor on an arrow, or else runs the command table; the entry-load wrapper; and the drawing
 * of the legend, grid cells, frames and cursor, where grid cell (column, row) spans 10 pixels
 * across and 8 down.
 */
#include "sub_editor_ui.h"

#include "editor/model/workspace.h"
#include "editor/view/view.h"
#include "platform/failure.h"
#include "platform/screen.h"

After run_sub_editor_key(EditorContext& c, const EditKey& key,
                         std::span<const KeyCommand> commands) {
    if (key.undone) return After::redraw;
    if (step_by_arrow(key.key, c.ws.MapCursor)) return After::keep;
    return run_command(commands, key.key, c);
}

void load_on_entry(EditorContext& c, const std::function<void()>& load) {
    try {
        load();
    } catch (const Failure&) {
        // The panel is repainted before the rethrow, so the mode's own screen is back when the
        // main loop receives the failure.
        draw_panel(c.ws, c.screen);
        throw;
    }
}

After quit_to_panel(EditorContext& e) {
    draw_panel(e.ws, e.screen);
    return After::leave;
}

// Example: bank 2 becomes 3, and bank 3 becomes 0.
void next_painter_bank(Word& bank) { bank = static_cast<Word>(bank + 1 == 4 ? 0 : bank + 1); }

void print_sub_legend(Screen& screen, const SubLegend& legend) {
    int row = 11;
    for (std::string_view label : legend) {
        screen.locate(row++, 33);
        screen.print_text(label, true);
    }
}

void fill_grid_cell(Screen& screen, int column, int row, int colour) {
    for (int y = 8 * row + 29; y <= 8 * row + 36; ++y)
        screen.draw_line(10 * column, y, 10 * column + 9, y, colour);
}

void draw_grid_frames(Screen& screen) {
    draw_outline(screen, 9, 28, 170, 157, ui_text);
    draw_outline(screen, 220, 63, 253, 96, ui_text);
}

void draw_grid_cursor(Screen& screen, int column, int row) {
    draw_outline(screen, 10 * column, 8 * row + 29, 10 * column + 9, 8 * row + 36, ui_text);
}
