#include "window_title.h"

#include <array>
#include <string_view>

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

// The map cell under the main loop's cursor: the view cell in Map and Palette mode, the top
// left of the walk cell in Walk mode, and of the frame in Sprites mode.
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

}  // namespace

std::string window_title(const Workspace& ws, EditorLoop loop, bool unsaved) {
    const std::string picture = ws.PictureFileName.empty() ? "working set" : ws.PictureFileName;
    std::string title = "mosaiko - " + picture + (unsaved ? "*" : "") + " - ";
    title += loop_name(ws, loop);
    const CellPos cell = cursor_cell(ws, loop);
    if (cell.column >= 1 && cell.column <= Workspace::map_columns && cell.row >= 1 &&
        cell.row <= Workspace::map_rows) {
        title += " - cell " + std::to_string(cell.column) + "," + std::to_string(cell.row) +
                 " tile " + std::to_string(ws.TileMap[cell.column][cell.row]);
    }
    return title + " - " + std::to_string(ws.TileCount) + " tiles";
}
