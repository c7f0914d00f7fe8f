// The mask editor: a 16 x 16 on/off grid, the size of one walk cell, loaded from and saved
// to mask.g<slot>. The grid lives in SpriteCell while the editor runs (the sprite-sheet
// editor rebuilds SpriteCell from the sheet on entry, so nothing is lost); the cursor
// lives in MapCursor (column 1..16, row 0..15).
#include "mask_editor.h"

#include <string>

#include "editor/io/mask_file.h"
#include "editor/model/workspace.h"
#include "editor/session/saved_copies.h"
#include "editor/session/undo_history.h"
#include "pick_slot.h"
#include "platform/screen.h"
#include "sub_editor_ui.h"

namespace {

constexpr SubLegend legend = {"       ", "- reset", "       ", " line  ", "f reset", "j set  ",
                              "q quit ", "s save ", "       ", "       ", "       ", "       "};

void draw_mask_editor(const Workspace& ws, Screen& screen) {
    for (int r = 0; r < 16; ++r)
        for (int c = 1; c <= 16; ++c)
            fill_grid_cell(screen, c, r, ws.SpriteCell[16 * r + c] != 0 ? ui_mask_set : 0);
    // The preview frame stays empty: it keeps what the screen showed there.
    draw_grid_frames(screen);
}

void fill_row(Workspace& ws, Word value) {
    for (int c = 1; c <= 16; ++c) ws.SpriteCell[16 * ws.MapCursor.row + c] = value;
}

void clamp_cursor(CellPos& cursor) {
    if (cursor.row < 0) cursor.row = 0;
    if (cursor.column < 1) cursor.column = 1;
    if (cursor.row > 15) cursor.row = 15;
    if (cursor.column > 16) cursor.column = 16;
}

After toggle(EditorContext& e) {
    e.ws.SpriteCell[16 * e.ws.MapCursor.row + e.ws.MapCursor.column] ^= 1;
    return After::redraw;
}

After clear_row(EditorContext& e) {
    fill_row(e.ws, 0);
    return After::redraw;
}

After set_row(EditorContext& e) {
    fill_row(e.ws, 1);
    return After::redraw;
}

// The grid is not redrawn: the slot prompt stays on the screen until the editor is left.
After save(EditorContext& e) {
    save_mask(e.files, e.paths, pick_slot(e.screen), e.ws.SpriteCell);
    e.saved.saved(SavedCopies::mask, e.ws);
    return After::keep;
}

constexpr auto key_commands = std::to_array<KeyCommand>({
    {"-", toggle},
    {"f", clear_row},
    {"j", set_row},
    {"q", quit_to_panel},
    {"s", save},
});

// One pass; false once the editor is left.
bool run_pass(EditorContext& e) {
    CellPos& cursor = e.ws.MapCursor;
    const CellPos start = cursor;
    After after = run_sub_editor_key(e, poll_edit_key(e), key_commands);
    if (after == After::leave) return false;
    clamp_cursor(cursor);
    if (cursor.column != start.column || cursor.row != start.row) after = After::redraw;
    if (after == After::redraw) draw_mask_editor(e.ws, e.screen);
    draw_grid_cursor(e.screen, cursor.column, cursor.row);
    return true;
}

}  // namespace

void mask_editor(EditorContext& c) {
    Workspace& ws = c.ws;
    print_sub_legend(c.screen, legend);
    load_on_entry(c, [&c] { load_mask(c.files, c.paths, pick_slot(c.screen), c.ws.SpriteCell); });
    c.saved.saved(SavedCopies::mask, ws);
    draw_mask_editor(ws, c.screen);
    ws.SavedMapCursor = ws.MapCursor;
    const SubEditorRun run(c.history, ws, EditorLoop::mask_editor);
    // The cursor starts at the walk cursor (column 0..15); bring it into the grid before
    // any key can address the value or the row under it.
    clamp_cursor(ws.MapCursor);

    while (run_keyed_pass(c, [&c] { return run_pass(c); })) {
    }
    ws.MapCursor = ws.SavedMapCursor;
    // The next run loads a mask from a slot first: what is not saved now is gone.
    c.saved.forget_mask();
}

std::span<const KeyCommand> mask_editor_keys() { return key_commands; }
