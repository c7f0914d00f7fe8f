#include "undo_view.h"

#include <bitset>
#include <string>
#include <utility>
#include <vector>

#include "editor/model/tile_number.h"
#include "editor/model/workspace.h"
#include "editor/view/view.h"
#include "mode_pass.h"
#include "platform/screen.h"
#include "undo_history.h"
#include "undo_note.h"
#include "undoable_data.h"

namespace {

// More changed view cells than this and the whole view is drawn at once.
constexpr size_t many_cells = view_columns * view_rows / 2;

// Where the main loop shows its cursor.
struct Shown {
    Word mode;
    CellPos view, map_cursor;
    decltype(Workspace::PaletteCursor) palette_cursor;
    decltype(Workspace::SpriteCursor) sprite_cursor;
};

Shown shown(const Workspace& ws) {
    return {ws.EditorMode, ws.MapView, ws.MapCursor, ws.PaletteCursor, ws.SpriteCursor};
}

bool same(CellPos a, CellPos b) { return a.column == b.column && a.row == b.row; }

void restore_main_loop_place(Workspace& ws, const EditPlace& place) {
    ws.EditorMode = place.mode;
    ws.MapView = place.view;
    ws.MapCursor = place.map_cursor;
    ws.PaletteCursor = place.palette_cursor;
    ws.SpriteCursor = place.sprite_cursor;
}

// The frame of the mode's cursor at `at` goes: the view cells under it are drawn again, and
// the swatch frame is drawn over in the background colour.
void erase_cursor(EditorContext& c, const Shown& at) {
    switch (at.mode) {
        case map_mode:
            draw_view_cell(c.ws, c.screen, at.map_cursor.column, at.map_cursor.row);
            break;
        case palette_mode:
            draw_swatch_frame(c.screen, at.palette_cursor.colour, at.palette_cursor.bank,
                              ui_background);
            break;
        case sprites_mode:
            redraw_around(c.ws, c.screen, at.sprite_cursor.x, at.sprite_cursor.y);
            break;
        case walk_mode:
            redraw_walk_cell(c.ws, c.screen, at.map_cursor.column, at.map_cursor.row);
            break;
    }
}

struct Changed {
    std::bitset<sizeof(Workspace::TileMap) / sizeof(Word)> map_cells;  // [column * 65 + row]
    std::bitset<Workspace::max_tile + 1> tiles;
    std::bitset<256> palette_entries;
    bool walk_map = false;
};

Changed changed_by(const EditStep& step) {
    Changed changed;
    step.for_each_word([&](DataPart part, int index) {
        switch (undoable_part(part).redraw) {
            case Redraw::map_cells:
                changed.map_cells.set(index);
                break;
            case Redraw::tiles:
                changed.tiles.set(index / 65);
                break;
            case Redraw::palette_entries:
                changed.palette_entries.set(index / 4);
                break;
            case Redraw::walk_map:
                changed.walk_map = true;
                break;
            case Redraw::nothing:
                break;
        }
    });
    return changed;
}

// The view cells that show a changed map cell or a changed tile.
void redraw_changed_cells(EditorContext& c, const Changed& changed) {
    const Workspace& ws = c.ws;
    std::vector<std::pair<int, int>> cells;
    for (int row = 0; row < view_rows; ++row) {
        for (int column = 0; column < view_columns; ++column) {
            const int x = ws.MapView.column + column, y = ws.MapView.row + row;
            if (x > Workspace::map_columns || y > Workspace::map_rows) continue;
            if (changed.map_cells[x * 65 + y] || changed.tiles[tile_or_blank(ws.TileMap[x][y])])
                cells.emplace_back(column, row);
        }
    }
    if (cells.size() > many_cells) return redraw_view(ws, c.screen);
    for (auto [column, row] : cells) draw_view_cell(ws, c.screen, column, row);
}

void show_main_loop_step(EditorContext& c, const EditStep& step, const Shown& before) {
    restore_main_loop_place(c.ws, step.place);
    const Shown after = shown(c.ws);
    const Changed changed = changed_by(step);
    for (int entry = 0; entry < 256; ++entry)
        if (changed.palette_entries[entry]) show_palette_entry(c.ws, c.screen, entry);
    // A changed mode repaints the whole screen and a moved view is redrawn by the main loop;
    // the mode's pass draws the cursor frame again where the step was made.
    if (after.mode != before.mode) return;
    erase_cursor(c, before);
    if (!same(after.view, before.view)) return;
    redraw_changed_cells(c, changed);
    // Only the cursor shows the walk map: a lower value or a cleared flag leaves marks.
    if (changed.walk_map && after.mode == walk_mode)
        redraw_walk_cell(c.ws, c.screen, after.map_cursor.column, after.map_cursor.row);
}

}  // namespace

bool take_undo_step(EditorContext& c, bool redo) {
    const Shown before = shown(c.ws);
    const EditStep* step = redo ? c.history.redo(c.ws) : c.history.undo(c.ws);
    if (!step) return false;
    const std::string note = unseen_change_note(*step, c.history.loop(), redo);
    if (!note.empty()) c.screen.note(note);
    if (c.history.loop() == EditorLoop::main) {
        show_main_loop_step(c, *step, before);
    } else {
        c.ws.MapCursor = step->place.editor_cursor;
        if (c.history.loop() == EditorLoop::sprite_editor) c.ws.SpriteQuarter = step->place.quarter;
    }
    return true;
}
