/*
 * Walk mode edits one flag word per walk cell in WalkMap. A pass first runs the command table,
 * which toggles or sets bits of the cell under the cursor, steps its value, shifts the whole walk
 * map, loads or saves walk.g, or enters the mask editor. Then the arrows move the cursor within
 * the 16 × 10 walk cells of the view. If a command asks for a redraw or the cursor moved, the old
 * cell is redrawn. The cursor is then drawn on the new cell in a colour that shows its bits, with
 * one mark per step of its value.
 */
#include "walk_mode.h"

#include <algorithm>
#include <array>

#include "area_shift.h"
#include "editor/io/walk_file.h"
#include "editor/model/workspace.h"
#include "editor/session/key_dispatch.h"
#include "editor/session/saved_copies.h"
#include "editor/subeditors/mask_editor.h"
#include "editor/view/view.h"
#include "platform/screen.h"

namespace {

// Walk cell bits.
constexpr int solid_bit = 1;
constexpr int value_bits = 14;  // bits 1..3: a value 0..7
constexpr int bit4 = 16;
constexpr int bit5 = 32;
constexpr int line_bit = 64;

constexpr int walk_columns = 16;  // walk cells in the view
constexpr int walk_rows = 10;

// The view origin is odd here, so it starts a walk cell.
Word& cursor_cell(Workspace& ws) {
    // With view column 5 and cursor column 3, the column index is (5 - 1) / 2 + 3 + 1 = 6; the row
    // index is worked out the same way.
    return ws.WalkMap.at((ws.MapView.column - 1) / 2 + ws.MapCursor.column + 1)
        .at((ws.MapView.row - 1) / 2 + ws.MapCursor.row + 1);
}

After toggle(Workspace& ws, int bits, bool redraw) {
    Word& cell = cursor_cell(ws);
    // XOR flips every bit given in bits, so pressing the same key twice restores the cell.
    cell = static_cast<Word>(cell ^ bits);
    return redraw ? After::redraw : After::keep;
}

// "=": the value steps 0..7 and wraps; only bit 0 survives besides it.
After step_value(Workspace& ws) {
    Word& cell = cursor_cell(ws);
    // value_bits (14) masks bits 1..3. Cell 11 has 11 & 14 = 10, a value of 5, which steps to 6.
    int value = (cell & value_bits) / 2 + 1;
    if (value == 8) value = 0;
    // Only solid_bit and the new value are kept, so cell 11 becomes 1 + 2 × 6 = 13, and bits 4, 5
    // and the line bit are cleared.
    cell = static_cast<Word>((cell & solid_bit) + 2 * value);
    return After::redraw;
}

After shift_walk(Workspace& ws, Shift direction) {
    shift_area(ws.WalkMap, direction);
    return After::redraw;
}

// walk.g was just written or read.
After walk_file_done(EditorContext& c, After after) {
    // The current WalkMap becomes the saved copy, so the walk map drops out of the unsaved list.
    c.saved.saved(SavedCopies::walk_map, c.ws);
    return after;
}

// Tested in this order.
constexpr auto walk_commands = std::to_array<KeyCommand>({
    {"-", [](EditorContext& c) { return toggle(c.ws, solid_bit, false); }},
    {"t", [](EditorContext& c) { return toggle(c.ws, bit4, false); }},
    {"f", [](EditorContext& c) { return toggle(c.ws, bit5, false); }},
    {"F",
     [](EditorContext& c) {
         Word& cell = cursor_cell(c.ws);
         // Unlike "t" and "f", this sets both bits instead of toggling them, so repeating it
         // changes nothing.
         cell = static_cast<Word>(cell | bit4 | bit5);
         return After::keep;
     }},
    {"e",
     [](EditorContext& c) {
         mask_editor(c);
         return After::leave;
     }},
    {"u", [](EditorContext& c) { return toggle(c.ws, line_bit, true); }},
    {"=", [](EditorContext& c) { return step_value(c.ws); }},
    {"g",
     [](EditorContext& c) {
         load_walk(c.ws, c.files, c.paths);
         return walk_file_done(c, After::redraw);  // the cell may have fewer marks than before
     }},
    {"<", [](EditorContext& c) { return shift_walk(c.ws, Shift::left); }},
    {">", [](EditorContext& c) { return shift_walk(c.ws, Shift::right); }},
    {"|", [](EditorContext& c) { return shift_walk(c.ws, Shift::up); }},
    {"\\", [](EditorContext& c) { return shift_walk(c.ws, Shift::down); }},
    {"h",
     [](EditorContext& c) {
         // "h" and "H" differ only in the number passed to save_walk.
         save_walk(c.ws, c.files, c.paths, 32);
         return walk_file_done(c, After::keep);
     }},
    {"H",
     [](EditorContext& c) {
         save_walk(c.ws, c.files, c.paths, 16);
         return walk_file_done(c, After::keep);
     }},
});

// The flag line, the frame, then one 12-pixel mark per step of the value.
void draw_walk_cursor(Screen& screen, int column, int row, int cell) {
    const int x = 16 * column;
    const int y = 16 * row + view_top;
    const int colour = walk_frame_colour(cell);
    if (cell & line_bit) screen.draw_line(x, y + 1, x + 15, y + 1, colour);
    draw_outline(screen, x, y, x + 15, y + 15, colour);
    const int value = (cell & value_bits) / 2;
    // A value of 3 draws marks at x + 2, x + 4 and x + 6, each from y + 2 to y + 13.
    for (int f = 1; f <= value; ++f) screen.draw_line(x + 2 * f, y + 2, x + 2 * f, y + 13, ui_text);
}

}  // namespace

int walk_frame_colour(int cell) {
    // Each later test overrides the earlier ones, so bits 4 and 5 decide over bit 0. Cell 1 gets
    // ui_walk_solid, cell 0 gets ui_text, cell 17 gets ui_walk_bit4 and cell 48 gets
    // ui_walk_bits45.
    int colour = ui_walk_solid;
    if (!(cell & solid_bit)) colour = ui_text;
    if (cell & bit4) colour = ui_walk_bit4;
    if (cell & bit5) colour = ui_walk_bit5;
    if ((cell & bit4) && (cell & bit5)) colour = ui_walk_bits45;
    return colour;
}

PassEnd walk_pass(EditorContext& c, const std::string& key) {
    Workspace& ws = c.ws;
    // cursor_cell's mapping assumes an odd view origin. With an even one the pass neither runs
    // commands nor moves the cursor.
    if (ws.MapView.column % 2 == 0 || ws.MapView.row % 2 == 0) return PassEnd::finished;
    const CellPos old = ws.MapCursor;
    // Commands run before the arrows, so they act on the cell under the cursor as it was before
    // this key.
    const After after = run_command(walk_commands, key, c);
    if (after == After::leave) return PassEnd::restart;
    bool redraw = after == After::redraw;
    step_by_arrow(key, ws.MapCursor);
    ws.MapCursor.row = std::clamp<Word>(ws.MapCursor.row, 0, walk_rows - 1);
    ws.MapCursor.column = std::clamp<Word>(ws.MapCursor.column, 0, walk_columns - 1);
    if (ws.MapCursor.column != old.column || ws.MapCursor.row != old.row) redraw = true;
    // The old cell is redrawn to erase the cursor there before the cursor is drawn at its new
    // place.
    if (redraw) redraw_walk_cell(ws, c.screen, old.column, old.row);
    draw_walk_cursor(c.screen, ws.MapCursor.column, ws.MapCursor.row, cursor_cell(ws));
    return PassEnd::finished;
}

std::span<const KeyCommand> walk_keys() { return walk_commands; }
