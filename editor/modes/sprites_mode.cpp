/*
 * Sprites mode moves a 16 × 16 frame over the view with the arrows, eight pixels at a time while
 * Shift is held, and hands off to the sprite-sheet editor on "d" or "6". The arrow step is taken
 * before the commands. A sub-editor run ends the pass with restart, which skips the clamp and the
 * frame drawing.
 */
#include "sprites_mode.h"

#include <algorithm>
#include <array>

#include "editor/model/rounding.h"
#include "editor/model/workspace.h"
#include "editor/session/key_dispatch.h"
#include "editor/subeditors/sprite_editor.h"
#include "editor/view/view.h"
#include "platform/screen.h"

namespace {

// With x at 240 the frame's right edge is 240 + 15 = 255; with y at 144 its bottom edge is view
// row 159.
constexpr int last_x = 240;  // the frame stays inside the view
constexpr int last_y = 144;

// Into the sprite-sheet editor: "d" loads the sheet from a slot, "6" grabs it from the screen.
constexpr auto sprites_commands = std::to_array<KeyCommand>({
    {"d",
     [](EditorContext& c) {
         sprite_editor(c, true);
         return After::leave;
     }},
    {"6",
     [](EditorContext& c) {
         sprite_editor(c, false);
         return After::leave;
     }},
});

}  // namespace

PassEnd sprites_pass(EditorContext& c, const std::string& key) {
    Workspace& ws = c.ws;
    Screen& screen = c.screen;
    const auto old = ws.SpriteCursor;
    step_by_arrow(key, ws.SpriteCursor.x, ws.SpriteCursor.y, screen.shift_held() ? 8 : 1);
    if (run_command(sprites_commands, key, c) == After::leave) return PassEnd::restart;
    auto& cursor = ws.SpriteCursor;
    cursor.y = std::clamp<Word>(cursor.y, 0, last_y);
    cursor.x = std::clamp<Word>(cursor.x, 0, last_x);
    // The cells under the old frame are redrawn only if the frame moved; the frame itself is drawn
    // again on every pass.
    if (cursor.x != old.x || cursor.y != old.y) redraw_around(ws, screen, old.x, old.y);
    // view_top turns view rows into screen rows.
    draw_outline(screen, cursor.x, cursor.y + view_top, cursor.x + 15, cursor.y + view_top + 15,
                 ui_text);
    return PassEnd::finished;
}

std::span<const KeyCommand> sprites_keys() { return sprites_commands; }
