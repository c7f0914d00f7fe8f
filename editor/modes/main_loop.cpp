#include "main_loop.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <string>

#include "editor/io/map_export.h"
#include "editor/io/map_preview.h"
#include "editor/io/tile_export.h"
#include "editor/io/working_files.h"
#include "editor/model/rounding.h"
#include "editor/model/workspace.h"
#include "editor/session/key_dispatch.h"
#include "editor/session/rescue_copy.h"
#include "editor/session/saved_copies.h"
#include "editor/session/undo_history.h"
#include "editor/view/view.h"
#include "map_mode.h"
#include "palette_mode.h"
#include "platform/channels.h"
#include "platform/failure.h"
#include "platform/screen.h"
#include "sprites_mode.h"
#include "walk_mode.h"

namespace {

After scroll(EditorContext& c, int columns, int rows) {
    c.ws.MapView.column = static_cast<Word>(c.ws.MapView.column + columns);
    c.ws.MapView.row = static_cast<Word>(c.ws.MapView.row + rows);
    return After::keep;
}

After switch_mode(EditorContext& c, Word mode) {
    c.ws.EditorMode = mode;
    return After::keep;
}

// View cells become walk cells of 2 x 2, on every press.
After enter_walk_mode(EditorContext& c) {
    Workspace& ws = c.ws;
    ws.EditorMode = walk_mode;
    ws.MapCursor.column = static_cast<Word>(divide_half_even(ws.MapCursor.column, 2));
    ws.MapCursor.row = static_cast<Word>(divide_half_even(ws.MapCursor.row, 2));
    return After::keep;
}

After save_map_file(EditorContext& c) {
    save_map(c.ws, c.files, c.paths);
    c.saved.saved(SavedCopies::map, c.ws);
    return After::keep;
}

After save_tiles_file(EditorContext& c) {
    save_tiles(c.ws, c.files, c.paths);
    c.saved.saved(SavedCopies::tiles, c.ws);
    return After::keep;
}

After save_palette_file(EditorContext& c) {
    save_palette(c.ws, c.files, c.paths);
    c.saved.saved(SavedCopies::palette, c.ws);
    return After::keep;
}

// Tested in this order, before the mode's pass, which then gets the same key: a mode that
// also had one of these keys would run both commands.
constexpr auto global_commands = std::to_array<KeyCommand>({
    {"x", [](EditorContext&) -> After { end_program(); }},
    {"0", [](EditorContext& c) { return scroll(c, 0, -1); }},
    {"o", [](EditorContext& c) { return scroll(c, -1, 0); }},
    {"p", [](EditorContext& c) { return scroll(c, 1, 0); }},
    {"l", [](EditorContext& c) { return scroll(c, 0, 1); }},
    {"m", [](EditorContext& c) { return switch_mode(c, map_mode); }},
    {"a", [](EditorContext& c) { return switch_mode(c, palette_mode); }},
    {"s", [](EditorContext& c) { return switch_mode(c, sprites_mode); }},
    {"w", enter_walk_mode},
    {"4", save_map_file},
    {"5", save_tiles_file},
    {"7",
     [](EditorContext& c) {
         export_tiles(c.ws, c.files, c.paths);
         return After::keep;
     }},
    {"*",
     [](EditorContext& c) {
         export_raw_map(c.ws, c.files, c.paths);
         return After::keep;
     }},
    {"8",
     [](EditorContext& c) {
         export_map(c.ws, c.files, c.paths, 32);
         return After::keep;
     }},
    {"9", save_palette_file},
});

// Indexed by EditorMode.
constexpr std::array<ModePass, 4> mode_passes{map_pass, palette_pass, sprites_pass, walk_pass};

constexpr int last_view_column = 33;  // the view reaches map columns 1..64
constexpr int last_view_row = 45;     // and rows 1..64

bool run_main_pass(EditorContext& c) {
    Workspace& ws = c.ws;
    const CellPos origin = ws.MapView;
    // Taken before the key: an undo may bring back another mode, which repaints as "m",
    // "a", "s" and "w" do.
    const Word mode = ws.EditorMode;
    const std::string key = poll_edit_key(c).key;
    run_command(global_commands, key, c);
    if (ws.EditorMode != mode)
        draw_panel(ws, c.screen);
    else if (key == "w")  // "w" in Walk mode halves the cursor: its old frame must go
        redraw_view(ws, c.screen);
    if (mode_passes.at(ws.EditorMode)(c, key) == PassEnd::restart) return true;
    ws.MapView.row = std::clamp<Word>(ws.MapView.row, 1, last_view_row);
    ws.MapView.column = std::clamp<Word>(ws.MapView.column, 1, last_view_column);
    if (ws.MapView.column != origin.column || ws.MapView.row != origin.row)
        redraw_view(ws, c.screen);
    return true;
}

// The first button of the dialog on closing the window: what "4", "5" and "9" save.
void save_working_set(EditorContext& c) {
    save_map_file(c);
    save_tiles_file(c);
    save_palette_file(c);
}

// True when the loop ended by "x", the end of a key script or closing the window.
bool ended_normally(std::exception_ptr end) {
    try {
        std::rethrow_exception(end);
    } catch (const ProgramEnd& program_end) {
        return program_end.status == 0;
    } catch (...) {
        return false;
    }
}

// What closing the window warns of; "" when everything is saved.
std::string edits_not_saved(const EditorContext& c) {
    const std::string unsaved = c.saved.unsaved_list(c.ws);
    return unsaved.empty() ? "" : "Edits not saved: " + unsaved + ".";
}

}  // namespace

std::span<const KeyCommand> global_keys() { return global_commands; }

void main_pass(EditorContext& c) {
    run_keyed_pass(c, [&c] { return run_main_pass(c); });
}

void run_main_loop(Workspace& ws, Screen& screen, Channels& files, const OutputPaths& paths,
                   const std::string& preview) {
    const auto history = std::make_unique<UndoHistory>(ws);
    const auto saved = std::make_unique<SavedCopies>(ws);
    EditorContext c{ws, screen, files, paths, *history, *saved};
    files.take_written();  // the import's scratch files are nothing the user saved
    screen.guard_close({[&c] { return edits_not_saved(c); }, [&c] { save_working_set(c); }});
    try {
        for (;;) main_pass(c);
    } catch (...) {
        screen.guard_close({});
        write_rescue_copy(ws, *saved);
        if (!preview.empty() && ended_normally(std::current_exception()))
            write_map_preview(ws, files, preview);
        throw;
    }
}
