// The tile painter: the 64 pixels of TileBank(EditTile) as an 8 x 8 grid of 8 x 8 blocks
// (x 64..127, y 64..127) over the map view, painted in place. The cursor lives in
// MapCursor (column and row 0..7); Map mode saved the map's cursor before entry.
#include "tile_painter.h"

#include <string>

#include "editor/model/workspace.h"
#include "editor/session/undo_history.h"
#include "editor/view/view.h"
#include "platform/screen.h"
#include "sub_editor_ui.h"

namespace {

// "j" and "k" have no label.
constexpr SubLegend legend = {"       ", "g get  ", "h put  ", "- decr ", "= incr ", "a pal  ",
                              "q quit ", "       ", "Hputall", "       ", "       ", "       "};

using TilePixels = std::array<Word, 65>;

int pixel_index(int column, int row) { return 8 * row + column + 1; }

Word& pixel_under_cursor(Workspace& ws) {
    return ws.TileBank[ws.EditTile][pixel_index(ws.MapCursor.column, ws.MapCursor.row)];
}

void draw_painter(Workspace& ws, Screen& screen) {
    const TilePixels& tile = ws.TileBank[ws.EditTile];
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            for (int y = 64 + 8 * r; y <= 71 + 8 * r; ++y)
                screen.draw_line(64 + 8 * c, y, 71 + 8 * c, y, tile[pixel_index(c, r)]);
    draw_outline(screen, 63, 63, 128, 128, ui_text);
    const int c = ws.MapCursor.column, r = ws.MapCursor.row;
    draw_outline(screen, 64 + 8 * c, 64 + 8 * r, 71 + 8 * c, 71 + 8 * r, ui_text);
}

// Colour 0 goes down to colour 0 of PainterBank; other colours step within their own bank.
After decrement(EditorContext& e) {
    Workspace& ws = e.ws;
    Word& p = pixel_under_cursor(ws);
    const int lowered = p - 1;
    p = static_cast<Word>((lowered & 15) == 15 ? 16 * ws.PainterBank : lowered);
    return After::redraw;
}

// Colour 15 goes up to colour 15 of PainterBank; other colours step within their own bank.
After increment(EditorContext& e) {
    Workspace& ws = e.ws;
    Word& p = pixel_under_cursor(ws);
    const int raised = p + 1;
    p = static_cast<Word>((raised & 15) == 0 ? 16 * ws.PainterBank + 15 : raised);
    return After::redraw;
}

// The next bank for every pixel of the tile, colours kept.
After next_bank(EditorContext& e) {
    Workspace& ws = e.ws;
    next_painter_bank(ws.PainterBank);
    TilePixels& tile = ws.TileBank[ws.EditTile];
    for (int k = 1; k <= 64; ++k) tile[k] = static_cast<Word>(16 * ws.PainterBank + (tile[k] & 15));
    return After::redraw;
}

After pick_value(EditorContext& e) {
    Workspace& ws = e.ws;
    ws.PickedValue = pixel_under_cursor(ws);
    return After::keep;
}

After put_value(EditorContext& e) {
    Workspace& ws = e.ws;
    pixel_under_cursor(ws) = ws.PickedValue;
    return After::redraw;
}

After replace_all(EditorContext& e) {
    Workspace& ws = e.ws;
    const Word target = pixel_under_cursor(ws);
    TilePixels& tile = ws.TileBank[ws.EditTile];
    for (int k = 1; k <= 64; ++k)
        if (tile[k] == target) tile[k] = ws.PickedValue;
    return After::redraw;
}

After put_row(EditorContext& e) {
    Workspace& ws = e.ws;
    for (int c = 0; c < 8; ++c)
        ws.TileBank[ws.EditTile][pixel_index(c, ws.MapCursor.row)] = ws.PickedValue;
    return After::redraw;
}

After put_column(EditorContext& e) {
    Workspace& ws = e.ws;
    for (int r = 0; r < 8; ++r)
        ws.TileBank[ws.EditTile][pixel_index(ws.MapCursor.column, r)] = ws.PickedValue;
    return After::redraw;
}

constexpr auto key_commands = std::to_array<KeyCommand>({
    {"q", quit_to_panel},
    {"-", decrement},
    {"=", increment},
    {"a", next_bank},
    {"g", pick_value},
    {"h", put_value},
    {"H", replace_all},
    {"j", put_row},
    {"k", put_column},
});

Word clamp_to_grid(Word value) { return value < 0 ? 0 : value > 7 ? 7 : value; }

// One pass; false once the painter is left. redraw is set for the first pass, which draws the
// painter.
bool run_pass(EditorContext& c, bool& redraw) {
    Workspace& ws = c.ws;
    const CellPos start = ws.MapCursor;
    const After after = run_sub_editor_key(c, poll_edit_key(c), key_commands);
    if (after == After::leave) return false;
    ws.MapCursor.column = clamp_to_grid(ws.MapCursor.column);
    ws.MapCursor.row = clamp_to_grid(ws.MapCursor.row);
    if (after == After::redraw || ws.MapCursor.column != start.column ||
        ws.MapCursor.row != start.row)
        redraw = true;
    if (redraw) draw_painter(ws, c.screen);
    redraw = false;
    return true;
}

}  // namespace

void tile_painter(EditorContext& c) {
    Workspace& ws = c.ws;
    // Map mode prepares only tiles of the bank; anything else would paint outside it.
    if (ws.EditTile < 0 || ws.EditTile > Workspace::max_tile) return;
    ws.PainterBank = static_cast<Word>(ws.TileBank[ws.EditTile][1] >> 4);  // rounded down
    print_sub_legend(c.screen, legend);
    const SubEditorRun run(c.history, ws, EditorLoop::tile_painter);
    ws.MapCursor = CellPos{0, 0};

    bool redraw = true;
    while (run_keyed_pass(c, [&] { return run_pass(c, redraw); })) {
    }
    ws.MapCursor = ws.SavedMapCursor;
}

std::span<const KeyCommand> tile_painter_keys() { return key_commands; }
