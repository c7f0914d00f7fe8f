/*
 * Runs the editor one key at a time. main_pass takes the mode before the key, runs the global key
 * that matches, repaints the panel if the mode changed, and then runs the pass that mode_passes
 * holds for the mode now current. After that pass it clamps the view origin that the scroll keys
 * may have pushed out of range, and redraws the view if the origin moved. run_main_loop repeats
 * main_pass with no exit of its own; only "x", through end_program, ends it.
 */
#include "main_loop.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "io/map_export.h"
#include "io/tile_export.h"
#include "io/working_files.h"
#include "map_mode.h"
#include "mode_pass.h"
#include "palette_mode.h"
#include "platform/failure.h"
#include "platform/screen.h"
#include "rounding.h"
#include "sprites_mode.h"
#include "view.h"
#include "walk_mode.h"
#include "workspace.h"

namespace {

// A key paired with its action; the action gets the files so the save and export keys can write.
struct GlobalKey {
    std::string_view key;
    void (*act)(Workspace& ws, Channels& files);
};

// Tested in this order; no global key is a command of any mode.
constexpr auto global_keys = std::to_array<GlobalKey>({
    {"x", [](Workspace&, Channels&) { end_program(); }},
    {"0", [](Workspace& ws, Channels&) { --ws.MapView.row; }},
    {"o", [](Workspace& ws, Channels&) { --ws.MapView.column; }},
    {"p", [](Workspace& ws, Channels&) { ++ws.MapView.column; }},
    {"l", [](Workspace& ws, Channels&) { ++ws.MapView.row; }},
    {"m", [](Workspace& ws, Channels&) { ws.EditorMode = map_mode; }},
    {"a", [](Workspace& ws, Channels&) { ws.EditorMode = palette_mode; }},
    {"s", [](Workspace& ws, Channels&) { ws.EditorMode = sprites_mode; }},
    {"w",
     [](Workspace& ws, Channels&) {
         // View cells become walk cells of 2 x 2, on every press.
         ws.EditorMode = walk_mode;
         // Ties go to even: column 5 becomes 2, 7 becomes 4 and 1 becomes 0, so each further press
         // halves again.
         ws.MapCursor.column = static_cast<Word>(divide_half_even(ws.MapCursor.column, 2));
         ws.MapCursor.row = static_cast<Word>(divide_half_even(ws.MapCursor.row, 2));
     }},
    {"4", [](Workspace& ws, Channels& files) { save_map(ws, files); }},
    {"5", [](Workspace& ws, Channels& files) { save_tiles(ws, files); }},
    {"7", [](Workspace& ws, Channels& files) { export_tiles(ws, files); }},
    {"*", [](Workspace& ws, Channels& files) { export_raw_map(ws, files); }},
    {"8", [](Workspace& ws, Channels& files) { export_map(ws, files, 32); }},
    {"9", [](Workspace& ws, Channels& files) { save_palette(ws, files); }},
});

// Indexed by EditorMode.
constexpr std::array<ModePass, 4> mode_passes{map_pass, palette_pass, sprites_pass, walk_pass};

constexpr int last_view_column = 33;  // the view reaches map columns 1..64
constexpr int last_view_row = 45;     // and rows 1..64

}  // namespace

// Every entry is compared, with no early exit; a key that matches none, including "", changes
// nothing.
void apply_global_key(Workspace& ws, Channels& files, const std::string& key) {
    for (const GlobalKey& global : global_keys)
        if (key == global.key) global.act(ws, files);
}

void main_pass(Workspace& ws, Screen& screen, Channels& files) {
    const CellPos origin = ws.MapView;
    const std::string key = screen.poll_key();
    // Compared after the global keys, so "m", "a", "s" or "w" from another mode shows as a change
    // here.
    const Word mode = ws.EditorMode;
    apply_global_key(ws, files, key);
    if (ws.EditorMode != mode)
        draw_panel(ws, screen);
    else if (key == "w")  // "w" in Walk mode halves the cursor: its old frame must go
        redraw_view(ws, screen);
    // at() throws for an EditorMode outside 0..3. A restart returns before the clamp, so this
    // pass's scroll is clamped on a later pass.
    if (mode_passes.at(ws.EditorMode)(ws, screen, files, key) == PassEnd::restart) return;
    // Row 45 scrolled down by "l" becomes 46, which is clamped back to 45; that equals the origin,
    // so nothing is redrawn.
    ws.MapView.row = std::clamp<Word>(ws.MapView.row, 1, last_view_row);
    ws.MapView.column = std::clamp<Word>(ws.MapView.column, 1, last_view_column);
    if (ws.MapView.column != origin.column || ws.MapView.row != origin.row) redraw_view(ws, screen);
}

void run_main_loop(Workspace& ws, Screen& screen, Channels& files) {
    for (;;) main_pass(ws, screen, files);
}
