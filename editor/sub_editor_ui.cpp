/*
 * Sub-editor helpers: an arrow-key table that steps a cursor, the "q" exit, the painter bank
 * cycle, and drawing of the legend and the enlarged grid with its frames and cursor.
 * fill_grid_cell and draw_grid_cursor share one cell rule, so they must change together.
 */
#include "sub_editor_ui.h"

#include "platform/screen.h"
#include "view.h"
#include "workspace.h"

namespace {

struct ArrowStep {
    const std::string& key;
    int column, row;
};

}  // namespace

bool move_by_arrow(const std::string& key, CellPos& cursor) {
    static const ArrowStep steps[] = {
        {key::up, 0, -1}, {key::left, -1, 0}, {key::right, 1, 0}, {key::down, 0, 1}};
    for (const ArrowStep& step : steps) {
        if (key != step.key) continue;
        // The step is not clamped here; each editor brings the cursor back into its own range
        // afterwards.
        cursor.column = static_cast<Word>(cursor.column + step.column);
        cursor.row = static_cast<Word>(cursor.row + step.row);
        return true;
    }
    return false;
}

After quit_to_panel(EditorContext& e) {
    draw_panel(e.ws, e.screen);
    return After::leave;
}

void next_painter_bank(Word& bank) { bank = static_cast<Word>(bank + 1 == 4 ? 0 : bank + 1); }

void print_sub_legend(Screen& screen, const SubLegend& legend) {
    int row = 11;
    for (std::string_view label : legend) {
        screen.locate(row++, 33);
        screen.print_text(label, true);
    }
}

void fill_grid_cell(Screen& screen, int column, int row, int colour) {
    // For example, cell (2, 0) fills x 20..29 on rows y 29..36.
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
