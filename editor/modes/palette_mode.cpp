/*
 * Palette mode's pass runs the command table first and then reprograms the display entry under the
 * cursor, so a raised component or a cleared colour shows at once. Only after that do the arrows
 * move the cursor. The new swatch frame is drawn before the old one is erased, and the old one is
 * erased only if the cursor moved. The R, G and B lines always show the entry now under the
 * cursor. Bank 0..3 and colour 0..15 select one of 64 entries; every command acts on that entry or
 * on its bank of 16.
 */
#include "palette_mode.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "editor/io/palette_line.h"
#include "editor/model/workspace.h"
#include "editor/session/key_dispatch.h"
#include "editor/view/view.h"
#include "platform/screen.h"

namespace {

using component::blue, component::green, component::red;

// Entry is 16 × bank + colour, so bank 2, colour 5 gives entry 37. This relies on move_cursor
// having clamped the cursor on an earlier pass.
int cursor_entry(const Workspace& ws) {
    return 16 * ws.PaletteCursor.bank + ws.PaletteCursor.colour;
}

// Components count 0..7 and wrap.
After raise(Workspace& ws, int component) {
    Word& value = ws.Palette[cursor_entry(ws)][component];
    // A component at 7 becomes (7 + 1) % 8 = 0.
    value = static_cast<Word>((value + 1) % 8);
    return After::keep;
}

After load_bank(EditorContext& c) {
    const int bank = c.ws.PaletteCursor.bank;
    // After the bank's line is read, all 16 entries of the bank are reprogrammed, not only the one
    // under the cursor, so the whole strip matches the loaded colours.
    load_palette_line(c.ws, c.files, c.paths, bank);
    for (int k = 0; k < 16; ++k) show_palette_entry(c.ws, c.screen, 16 * bank + k);
    return After::keep;
}

constexpr auto palette_commands = std::to_array<KeyCommand>({
    {"1", [](EditorContext& c) { return raise(c.ws, red); }},
    {"2", [](EditorContext& c) { return raise(c.ws, green); }},
    {"3", [](EditorContext& c) { return raise(c.ws, blue); }},
    {"-",
     [](EditorContext& c) {
         save_palette_line(c.ws, c.files, c.paths, c.ws.PaletteCursor.bank);
         return After::keep;
     }},
    {"_", load_bank},
    {"b",
     [](EditorContext& c) {
         // Every component of the entry is set to zero; the pass reprograms the entry right after
         // the commands, so the swatch shows the change in the same pass.
         c.ws.Palette[cursor_entry(c.ws)] = {};
         return After::keep;
     }},
});

void move_cursor(Workspace& ws, const std::string& key) {
    auto& cursor = ws.PaletteCursor;
    step_by_arrow(key, cursor.colour, cursor.bank);
    // The cursor is clamped, not wrapped: Left at colour 0 stays at 0, and Down on bank 3 stays on
    // bank 3.
    cursor.bank = std::clamp<Word>(cursor.bank, 0, 3);
    cursor.colour = std::clamp<Word>(cursor.colour, 0, 15);
}

void write_colour_lines(const Workspace& ws, Screen& screen) {
    static constexpr std::array<std::string_view, 3> labels{"R ", "G ", "B "};
    const auto& colour = ws.Palette[cursor_entry(ws)];
    screen.set_text_colour(ui_text);
    for (int component = red; component <= blue; ++component) {
        // The labels are indexed by component - 1, so red, green and blue must be consecutive with
        // red at 1; they land on three consecutive text rows.
        screen.locate(21 + component, 33);
        screen.print_text(labels[component - 1], false);
        screen.print_number(colour[component], component != blue);
    }
}

}  // namespace

PassEnd palette_pass(EditorContext& c, const std::string& key) {
    Workspace& ws = c.ws;
    Screen& screen = c.screen;
    const auto old = ws.PaletteCursor;
    run_command(palette_commands, key, c);
    // This runs before the cursor moves, so it reprograms the entry the command just acted on.
    show_palette_entry(ws, screen, cursor_entry(ws));
    move_cursor(ws, key);
    draw_swatch_frame(screen, ws.PaletteCursor.colour, ws.PaletteCursor.bank, ui_text);
    write_colour_lines(ws, screen);
    // The background frame is drawn only for a moved cursor; otherwise it would cover the frame
    // just drawn at the same swatch.
    if (ws.PaletteCursor.colour != old.colour || ws.PaletteCursor.bank != old.bank)
        draw_swatch_frame(screen, old.colour, old.bank, ui_background);
    return PassEnd::finished;
}

std::span<const KeyCommand> palette_keys() { return palette_commands; }
