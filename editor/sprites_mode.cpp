/*
 * Handles one Sprites-mode key by moving the frame's top-left pixel with the arrows, or handing
 * "d" and "6" to the sprite-sheet editor. Otherwise it clamps the frame, erases its old place and
 * outlines the new one; undo's cursor erasing also uses redraw_around.
 */
#include "sprites_mode.h"

#include <algorithm>

#include "key_dispatch.h"
#include "platform/screen.h"
#include "rounding.h"
#include "sprite_editor.h"
#include "view.h"
#include "workspace.h"

namespace {

constexpr int last_x = 240;  // the frame stays inside the view
constexpr int last_y = 144;

}  // namespace

// For x = 16 the nearest cell is column 2, so cells 1 to 4 cover pixels 8 to 39 around the frame's
// 16 to 31.
void redraw_around(const Workspace& ws, Screen& screen, int x, int y) {
    const int column = divide_half_even(x, 8);
    const int row = divide_half_even(y, 8);
    for (int dy = -1; dy <= 2; ++dy)
        for (int dx = -1; dx <= 2; ++dx) draw_view_cell(ws, screen, column + dx, row + dy);
}

PassEnd sprites_pass(EditorContext& c, const std::string& key) {
    Workspace& ws = c.ws;
    Screen& screen = c.screen;
    const auto old = ws.SpriteCursor;
    step_by_arrow(key, ws.SpriteCursor.x, ws.SpriteCursor.y, screen.shift_held() ? 8 : 1);
    if (key == "d" || key == "6") {
        sprite_editor(c, key == "d");
        return PassEnd::restart;
    }
    auto& cursor = ws.SpriteCursor;
    cursor.y = std::clamp<Word>(cursor.y, 0, last_y);
    cursor.x = std::clamp<Word>(cursor.x, 0, last_x);
    // Only a move needs the old frame erased; the outline is drawn again on every finished pass.
    if (cursor.x != old.x || cursor.y != old.y) redraw_around(ws, screen, old.x, old.y);
    draw_outline(screen, cursor.x, cursor.y + view_top, cursor.x + 15, cursor.y + view_top + 15,
                 ui_text);
    return PassEnd::finished;
}
