#include "sprites_mode.h"

#include <algorithm>

#include "platform/screen.h"
#include "rounding.h"
#include "sprite_editor.h"
#include "view.h"
#include "workspace.h"

namespace {

constexpr int last_x = 240;  // the frame stays inside the view
constexpr int last_y = 144;

void move_cursor(Workspace& ws, const std::string& key, int step) {
    auto& cursor = ws.SpriteCursor;
    if (key == key::up) cursor.y = static_cast<Word>(cursor.y - step);
    if (key == key::left) cursor.x = static_cast<Word>(cursor.x - step);
    if (key == key::right) cursor.x = static_cast<Word>(cursor.x + step);
    if (key == key::down) cursor.y = static_cast<Word>(cursor.y + step);
}

}  // namespace

void redraw_around(const Workspace& ws, Screen& screen, int x, int y) {
    const int column = divide_half_even(x, 8);
    const int row = divide_half_even(y, 8);
    for (int dy = -1; dy <= 2; ++dy)
        for (int dx = -1; dx <= 2; ++dx) draw_view_cell(ws, screen, column + dx, row + dy);
}

PassEnd sprites_pass(Workspace& ws, Screen& screen, Channels& files, const std::string& key) {
    const auto old = ws.SpriteCursor;
    move_cursor(ws, key, screen.shift_held() ? 8 : 1);
    if (key == "d" || key == "6") {
        sprite_editor(ws, screen, files, key == "d");
        return PassEnd::restart;
    }
    auto& cursor = ws.SpriteCursor;
    cursor.y = std::clamp<Word>(cursor.y, 0, last_y);
    cursor.x = std::clamp<Word>(cursor.x, 0, last_x);
    if (cursor.x != old.x || cursor.y != old.y) redraw_around(ws, screen, old.x, old.y);
    draw_outline(screen, cursor.x, cursor.y + view_top, cursor.x + 15, cursor.y + view_top + 15,
                 ui_text);
    return PassEnd::finished;
}
