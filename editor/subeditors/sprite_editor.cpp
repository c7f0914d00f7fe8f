// The sprite-sheet editor: one quarter of the 32 x 32 SpriteSheet enlarged in a 16 x 16
// grid, the whole sheet beside it at real size. Most keys edit SpriteCell, the working
// copy of the current quarter; the scrolls and "H" edit the sheet. Every pass that stays
// writes the quarter back and reloads it, so the two never drift apart.
#include "sprite_editor.h"

#include <string>

#include "editor/io/sprite_files.h"
#include "editor/model/workspace.h"
#include "editor/session/key_dispatch.h"
#include "editor/session/saved_copies.h"
#include "editor/session/undo_history.h"
#include "editor/view/view.h"
#include "pick_slot.h"
#include "platform/screen.h"
#include "sprite_sheet_edits.h"
#include "sub_editor_ui.h"

namespace {

constexpr SubLegend legend = {"z sav32", "g get  ", "h put  ", "- decr ", "= incr ", "a pal  ",
                              "q quit ", "s save ", "6 savet", "0opl   ", "fj line", "i fliph"};

Word& value_under_cursor(Workspace& ws) {
    return ws.SpriteCell[16 * ws.MapCursor.row + ws.MapCursor.column];
}

void load_cell(Workspace& ws) {
    for (int i = 1; i <= 256; ++i) ws.SpriteCell[i] = ws.SpriteSheet[ws.SpriteQuarter + i];
}

void store_cell(Workspace& ws) {
    for (int i = 1; i <= 256; ++i) ws.SpriteSheet[ws.SpriteQuarter + i] = ws.SpriteCell[i];
}

// The 32 x 32 square of screen pixels whose top-left pixel is SpriteCursor in the view.
void grab_sheet(Workspace& ws, const Screen& screen) {
    const int x = ws.SpriteCursor.x, y = ws.SpriteCursor.y + view_top;
    for (int q = 0; q < 4; ++q)
        for (int r = 0; r < 16; ++r)
            for (int c = 1; c <= 16; ++c)
                ws.SpriteSheet[256 * q + 16 * r + c] = static_cast<Word>(
                    screen.read_pixel(x + 16 * (q % 2) + c - 1, y + 16 * (q / 2) + r));
}

void draw_sprite_editor(const Workspace& ws, Screen& screen) {
    const int bank = 16 * ws.PainterBank;
    for (int r = 0; r < 16; ++r)
        for (int c = 1; c <= 16; ++c)
            fill_grid_cell(screen, c, r, ws.SpriteCell[16 * r + c] + bank);
    draw_grid_frames(screen);
    for (int q = 0; q < 4; ++q)
        for (int r = 0; r < 16; ++r)
            for (int c = 1; c <= 16; ++c)
                screen.plot(221 + 16 * (q % 2) + c - 1, 64 + 16 * (q / 2) + r,
                            ws.SpriteSheet[256 * q + 16 * r + c] + bank);
}

After decrement(EditorContext& e) {
    Word& v = value_under_cursor(e.ws);
    if ((v & 15) == 0) return After::keep;
    --v;
    return After::redraw;
}

After increment(EditorContext& e) {
    Word& v = value_under_cursor(e.ws);
    if ((v & 15) == 15) return After::keep;
    ++v;
    return After::redraw;
}

After copy_row(EditorContext& e) {
    for (int k = 1; k <= 16; ++k) e.ws.RowBuffer[k] = e.ws.SpriteCell[16 * e.ws.MapCursor.row + k];
    return After::keep;
}

After paste_row(EditorContext& e) {
    for (int k = 1; k <= 16; ++k) e.ws.SpriteCell[16 * e.ws.MapCursor.row + k] = e.ws.RowBuffer[k];
    return After::redraw;
}

After export_packed_and_leave(EditorContext& e) {
    export_sheet_packed(e.files, e.paths, pick_slot(e.screen), e.ws.SpriteSheet);
    return After::leave;
}

After export_planar_and_leave(EditorContext& e) {
    export_quarter_planar(e.files, e.paths, pick_slot(e.screen), e.ws.SpriteCell);
    return After::leave;
}

After save_whole_sheet(EditorContext& e) {
    save_sheet(e.files, e.paths, pick_slot(e.screen), e.ws.SpriteSheet);
    e.saved.saved(SavedCopies::sprite_sheet, e.ws);
    return After::keep;
}

After save_current_quarter(EditorContext& e) {
    save_quarter(e.files, e.paths, pick_slot(e.screen), e.ws.SpriteCell);
    e.saved.saved_quarter(e.ws);
    return After::keep;
}

template <void (*scroll)(SheetValues&)>
After scroll_and_reload(EditorContext& e) {
    scroll(e.ws.SpriteSheet);
    load_cell(e.ws);
    return After::redraw;
}

After pick_value(EditorContext& e) {
    e.ws.PickedValue = value_under_cursor(e.ws);
    return After::redraw;
}

After put_value(EditorContext& e) {
    value_under_cursor(e.ws) = e.ws.PickedValue;
    return After::redraw;
}

// Every value of the sheet equal to the one under the cursor, in all four quarters.
After replace_all(EditorContext& e) {
    const Word target = value_under_cursor(e.ws);
    bool matched = false;
    for (int i = 1; i <= 1024; ++i) {
        if (e.ws.SpriteSheet[i] != target) continue;
        e.ws.SpriteSheet[i] = e.ws.PickedValue;
        matched = true;
    }
    load_cell(e.ws);
    return matched ? After::redraw : After::keep;
}

After fill(EditorContext& e) {
    fill_column_connected(e.ws.SpriteCell, e.ws.MapCursor.column, e.ws.MapCursor.row,
                          e.ws.PickedValue);
    return After::redraw;
}

After mirror(EditorContext& e) {
    mirror_quarter(e.ws.SpriteCell);
    return After::redraw;
}

After next_bank(EditorContext& e) {
    next_painter_bank(e.ws.PainterBank);
    return After::redraw;
}

// The keys besides the arrows; the arrows only move the cursor, and quarter navigation in
// the pass tail takes it across quarter borders.
constexpr auto key_commands = std::to_array<KeyCommand>({
    {"-", decrement},
    {"=", increment},
    {"f", copy_row},
    {"j", paste_row},
    {"Z", export_packed_and_leave},
    {"z", save_whole_sheet},
    {"i", mirror},
    {"0", scroll_and_reload<scroll_sheet_up>},
    {"l", scroll_and_reload<scroll_sheet_down>},
    {"o", scroll_and_reload<scroll_sheet_left>},
    {"p", scroll_and_reload<scroll_sheet_right>},
    {"g", pick_value},
    {"h", put_value},
    {"H", replace_all},
    {"F", fill},
    {"q", quit_to_panel},
    {"6", export_planar_and_leave},
    {"s", save_current_quarter},
    {"a", next_bank},
});

// One pass; false once the editor is left.
bool run_pass(EditorContext& e) {
    Workspace& ws = e.ws;
    const CellPos start = ws.MapCursor;
    const EditKey key = poll_edit_key(e);
    // The undone sheet's quarter, which the pass tail would otherwise overwrite.
    if (key.undone) load_cell(ws);
    After after = run_sub_editor_key(e, key, key_commands);
    if (after == After::leave) return false;

    store_cell(ws);
    navigate_quarters(ws.MapCursor, ws.SpriteQuarter);
    load_cell(ws);
    e.history.absorb_sprite_cell(ws);
    if (ws.MapCursor.column != start.column || ws.MapCursor.row != start.row) after = After::redraw;
    if (after == After::redraw) draw_sprite_editor(ws, e.screen);
    // The old cursor outline goes only with a redraw, which every move brings.
    draw_grid_cursor(e.screen, ws.MapCursor.column, ws.MapCursor.row);
    return true;
}

}  // namespace

void sprite_editor(EditorContext& c, bool from_slot) {
    Workspace& ws = c.ws;
    Screen& screen = c.screen;
    print_sub_legend(screen, legend);
    if (from_slot) {
        // The Sprites-mode frame stays on the screen.
        load_on_entry(
            c, [&c] { load_sheet(c.files, c.paths, pick_slot(c.screen), c.ws.SpriteSheet); });
    } else {
        redraw_around(ws, screen, ws.SpriteCursor.x, ws.SpriteCursor.y);
        grab_sheet(ws, screen);
    }
    ws.PainterBank = static_cast<Word>(ws.SpriteSheet[1] >> 4);  // rounded down
    for (int i = 1; i <= 1024; ++i) ws.SpriteSheet[i] &= 15;
    if (from_slot) c.saved.saved(SavedCopies::sprite_sheet, ws);

    ws.SavedMapCursor = ws.MapCursor;
    const SubEditorRun run(c.history, ws, EditorLoop::sprite_editor);
    // The cursor starts at MapCursor's view values; bring it into the grid before any key
    // can address the value or the row under it.
    navigate_quarters(ws.MapCursor, ws.SpriteQuarter);
    load_cell(ws);
    c.history.absorb_sprite_cell(ws);
    draw_sprite_editor(ws, screen);

    while (run_keyed_pass(c, [&c] { return run_pass(c); })) {
    }
    ws.MapCursor = ws.SavedMapCursor;
}

std::span<const KeyCommand> sprite_editor_keys() { return key_commands; }
