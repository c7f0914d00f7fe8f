#include "window_title.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "editor/io/colour_word.h"
#include "editor/model/workspace.h"

namespace {

constexpr std::array<std::string_view, 4> mode_names{"Map", "Palette", "Sprites", "Walk"};

std::string_view loop_name(const Workspace& ws, EditorLoop loop) {
    switch (loop) {
        case EditorLoop::sprite_editor:
            return "Sprite sheet";
        case EditorLoop::tile_painter:
            return "Tile painter";
        case EditorLoop::mask_editor:
            return "Mask";
        case EditorLoop::main:
            break;
    }
    return ws.EditorMode >= 0 && ws.EditorMode <= 3 ? mode_names[ws.EditorMode] : "";
}

// The map cell under the main loop's cursor: the view cell in Map mode, the top left of the
// walk cell in Walk mode, and of the frame in Sprites mode.
CellPos cursor_cell(const Workspace& ws, EditorLoop loop) {
    const CellPos cursor = loop == EditorLoop::main ? ws.MapCursor : ws.SavedMapCursor;
    int column = cursor.column, row = cursor.row;
    if (ws.EditorMode == walk_mode) {
        column *= 2;
        row *= 2;
    } else if (ws.EditorMode == sprites_mode) {
        column = ws.SpriteCursor.x / 8;
        row = ws.SpriteCursor.y / 8;
    }
    return {static_cast<Word>(ws.MapView.column + column), static_cast<Word>(ws.MapView.row + row)};
}

// "cell 3,2 tile 17", or "" when the cursor lies off the map.
std::string map_cell_place(const Workspace& ws, EditorLoop loop) {
    const CellPos cell = cursor_cell(ws, loop);
    if (cell.column < 1 || cell.column > Workspace::map_columns || cell.row < 1 ||
        cell.row > Workspace::map_rows)
        return "";
    return "cell " + std::to_string(cell.column) + "," + std::to_string(cell.row) + " tile " +
           std::to_string(ws.TileMap[cell.column][cell.row]);
}

// "entry 37 (bank 2, colour 5) word 0x0BD": the entry under the cursor and its colour word
// as pal.g holds it.
std::string palette_entry_place(const Workspace& ws) {
    const auto& cursor = ws.PaletteCursor;
    const int entry = 16 * cursor.bank + cursor.colour;
    char word[8];
    std::snprintf(word, sizeof word, "0x%03X", colour_word(ws, entry));
    return "entry " + std::to_string(entry) + " (bank " + std::to_string(cursor.bank) +
           ", colour " + std::to_string(cursor.colour) + ") word " + word;
}

// A walk cell starts on an odd map column and row: on an even one the Walk pass does
// nothing, and only a scroll brings the cursor back.
std::string hidden_walk_cursor(const Workspace& ws) {
    const bool column = ws.MapView.column % 2 == 0, row = ws.MapView.row % 2 == 0;
    if (column && row)
        return "cursor hidden: view on an even column and row, press p or o and 0 or l";
    if (column) return "cursor hidden: view on an even column, press p or o";
    if (row) return "cursor hidden: view on an even row, press 0 or l";
    return "";
}

// What the title says about the cursor: the palette entry in Palette mode, why the walk
// cursor is hidden, else the map cell.
std::string cursor_place(const Workspace& ws, EditorLoop loop) {
    if (loop == EditorLoop::main && ws.EditorMode == palette_mode) return palette_entry_place(ws);
    if (loop == EditorLoop::main && ws.EditorMode == walk_mode) {
        std::string hidden = hidden_walk_cursor(ws);
        if (!hidden.empty()) return hidden;
    }
    return map_cell_place(ws, loop);
}

}  // namespace

std::string window_title(const Workspace& ws, EditorLoop loop, bool unsaved) {
    const std::string picture = ws.PictureFileName.empty() ? "working set" : ws.PictureFileName;
    std::string title = "mosaiko - " + picture + (unsaved ? "*" : "") + " - ";
    title += loop_name(ws, loop);
    const std::string place = cursor_place(ws, loop);
    if (!place.empty()) title += " - " + place;
    return title + " - " + std::to_string(ws.TileCount) + " tiles";
}
