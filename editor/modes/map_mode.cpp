#include "map_mode.h"

#include <algorithm>
#include <array>

#include "area_shift.h"
#include "editor/io/map_export.h"
#include "editor/io/pcx_snapshot.h"
#include "editor/io/region_file.h"
#include "editor/model/tile_number.h"
#include "editor/model/workspace.h"
#include "editor/session/key_dispatch.h"
#include "editor/subeditors/tile_painter.h"
#include "editor/view/view.h"
#include "platform/screen.h"

namespace {

CellPos cursor_cell(const Workspace& ws) {
    return {static_cast<Word>(ws.MapView.column + ws.MapCursor.column),
            static_cast<Word>(ws.MapView.row + ws.MapCursor.row)};
}

Word& cell_at(Workspace& ws, CellPos cell) { return ws.TileMap.at(cell.column).at(cell.row); }

Word& cursor_tile(Workspace& ws) { return cell_at(ws, cursor_cell(ws)); }

// "-", "=": any tile 0..511, wrapping at both ends.
After step_tile(Workspace& ws, int step) {
    Word& cell = cursor_tile(ws);
    cell = static_cast<Word>(((cell + step) % 512 + 512) % 512);
    return After::redraw;
}

After shift_map(EditorContext& c, Shift direction) {
    shift_area(c.ws.TileMap, direction);
    redraw_view(c.ws, c.screen);
    return After::keep;
}

// Every pixel of tile t takes bank `bank` and keeps its colour.
void set_tile_bank(Workspace& ws, int t, int bank) {
    for (int k = 1; k <= 64; ++k)
        ws.TileBank[t][k] = static_cast<Word>(16 * bank + (ws.TileBank[t][k] & 15));
}

// The bank of a tile is the bank of its first pixel, rounded down (so below 0 for a
// negative pixel value from a loaded file).
int first_pixel_bank(const Workspace& ws, int t) { return ws.TileBank[t][1] >> 4; }

// A bank outside 0..3 becomes 0, so that every pixel value stays in 0..63.
int bank_or_zero(int bank) { return bank < 0 || bank > 3 ? 0 : bank; }

// "A": the cursor cell's tile steps to the next bank, 0, 1, 2, 3, 0.
After next_bank(EditorContext& c) {
    const int t = cursor_tile(c.ws);
    if (!is_tile(t)) return After::keep;
    set_tile_bank(c.ws, t, bank_or_zero(first_pixel_bank(c.ws, t) + 1));
    redraw_view(c.ws, c.screen);
    return After::keep;
}

// "R": every tile 1..511 takes the bank of its first pixel in all its pixels.
After unify_banks(EditorContext& c) {
    for (int t = 1; t <= Workspace::max_tile; ++t)
        set_tile_bank(c.ws, t, bank_or_zero(first_pixel_bank(c.ws, t)));
    redraw_view(c.ws, c.screen);
    return After::keep;
}

// "P": the 32 x 32 sprite sheet becomes 16 new tiles placed as a 4 x 4 block at the
// cursor cell. Refused (nothing changes) when the tiles would pass tile 511 or the block
// would reach below map row 64.
After sprite_to_tiles(EditorContext& c) {
    Workspace& ws = c.ws;
    const CellPos at = cursor_cell(ws);
    const int first = ws.TileCount + 1;
    if (first + 15 > Workspace::max_tile || at.row + 3 > Workspace::map_rows) return After::keep;
    ws.TileCount = static_cast<Word>(first + 15);
    for (int a = 0; a < 4; ++a) {
        for (int b = 0; b < 4; ++b) {
            const int n = first + 4 * a + b;
            cell_at(ws, {static_cast<Word>(at.column + b), static_cast<Word>(at.row + a)}) =
                static_cast<Word>(n);
            // Block (a, b) is the 8 x 8 square at sheet rows 8a.., columns 8b.., which lies
            // in quarter 2 (a / 2) + b / 2.
            const int quarter_start = 256 * ((a & 2) + (b & 2) / 2);
            for (int r = 0; r < 8; ++r)
                for (int col = 1; col <= 8; ++col)
                    ws.TileBank[n][8 * r + col] =
                        ws.SpriteSheet[quarter_start + 16 * (8 * (a & 1) + r) + 8 * (b & 1) + col];
        }
    }
    redraw_view(ws, c.screen);
    return After::leave;
}

// "N": the cursor cell gets a new tile, a copy of its old one, and the painter opens on it.
// Refused when the bank is full or the cell names no tile.
After new_tile(EditorContext& c) {
    Workspace& ws = c.ws;
    Word& cell = cursor_tile(ws);
    if (ws.TileCount >= Workspace::max_tile || !is_tile(cell)) return After::keep;
    ws.SavedMapCursor = ws.MapCursor;
    ++ws.TileCount;
    ws.TileBank[ws.TileCount] = ws.TileBank[cell];
    cell = ws.TileCount;
    ws.EditTile = ws.TileCount;
    tile_painter(c);
    return After::leave;
}

// "e": the painter opens on the cursor cell's tile itself.
After edit_tile(EditorContext& c) {
    Workspace& ws = c.ws;
    const Word t = cursor_tile(ws);
    if (!is_tile(t)) return After::keep;
    ws.SavedMapCursor = ws.MapCursor;
    ws.EditTile = t;
    tile_painter(c);
    return After::leave;
}

// "b": a region is saved only when both corners lie in the map with the first at the top
// left; before the first "v" the first corner is (0, 0) and nothing is saved.
After save_region(EditorContext& c) {
    auto& corners = c.ws.RegionCorners;
    corners.second = cursor_cell(c.ws);
    if (!is_map_region(corners.first, corners.second)) return After::leave;
    write_region(c.ws, c.files, c.paths);
    return After::keep;
}

// "n": the stored region lands with its first corner on the cursor cell; cells beyond map
// column or row 64 are dropped. A file that holds no valid region changes nothing.
After paste_region(EditorContext& c) {
    Workspace& ws = c.ws;
    const std::optional<Region> region = read_region(c.files, c.paths);
    if (!region) return After::keep;
    ws.RegionCorners.first = region->first;
    ws.RegionCorners.second = region->second;
    const CellPos at = cursor_cell(ws);
    const int width = region->second.column - region->first.column + 1;
    for (size_t i = 0; i < region->tiles.size(); ++i) {
        const int tx = at.column + static_cast<int>(i) % width;
        const int ty = at.row + static_cast<int>(i) / width;
        if (tx <= reachable_map_size && ty <= reachable_map_size)
            ws.TileMap[tx][ty] = region->tiles[i];
    }
    redraw_view(ws, c.screen);
    return After::keep;
}

// Tested in this order; the arrow keys, between "R" and "c", move the cursor.
const auto map_commands = std::to_array<KeyCommand>({
    {"-", [](EditorContext& c) { return step_tile(c.ws, -1); }},
    {"=", [](EditorContext& c) { return step_tile(c.ws, 1); }},
    {"<", [](EditorContext& c) { return shift_map(c, Shift::left); }},
    {">", [](EditorContext& c) { return shift_map(c, Shift::right); }},
    {"|", [](EditorContext& c) { return shift_map(c, Shift::up); }},
    {"\\", [](EditorContext& c) { return shift_map(c, Shift::down); }},
    {"P", sprite_to_tiles},
    {"N", new_tile},
    {"e", edit_tile},
    {"A", next_bank},
    {"R", unify_banks},
    {"c",
     [](EditorContext& c) {
         write_snapshot(c.ws, c.files, c.paths);
         return After::keep;
     }},
    {"g",
     [](EditorContext& c) {
         c.ws.PickedValue = cursor_tile(c.ws);
         return After::keep;
     }},
    {"h",
     [](EditorContext& c) {
         cursor_tile(c.ws) = c.ws.PickedValue;
         return After::redraw;
     }},
    {"v",
     [](EditorContext& c) {
         c.ws.RegionCorners.first = cursor_cell(c.ws);
         return After::keep;
     }},
    {"b", save_region},
    {"B",
     [](EditorContext& c) {
         export_map(c.ws, c.files, c.paths, 16);
         return After::keep;
     }},
    {"n", paste_region},
});

}  // namespace

PassEnd map_pass(EditorContext& c, const std::string& key) {
    Workspace& ws = c.ws;
    Screen& screen = c.screen;
    const CellPos old = ws.MapCursor;
    bool redraw = false;
    if (!step_by_arrow(key, ws.MapCursor)) {
        const After after = run_command(map_commands, key, c);
        if (after == After::leave) return PassEnd::restart;
        redraw = after == After::redraw;
    }
    ws.MapCursor.row = std::clamp<Word>(ws.MapCursor.row, 0, view_rows - 1);
    ws.MapCursor.column = std::clamp<Word>(ws.MapCursor.column, 0, view_columns - 1);
    if (ws.MapCursor.column != old.column || ws.MapCursor.row != old.row) redraw = true;
    if (redraw) draw_view_cell(ws, screen, old.column, old.row);
    const int x = 8 * ws.MapCursor.column;
    const int y = 8 * ws.MapCursor.row + view_top;
    draw_outline(screen, x, y, x + 7, y + 7, ui_text);
    return PassEnd::finished;
}

std::span<const KeyCommand> map_keys() { return map_commands; }
