// Map mode: editing the tile map and the tile bank from the cell under the cursor.
#pragma once

#include <span>

#include "editor/session/key_dispatch.h"
#include "editor/session/mode_pass.h"

// One Map pass: the commands, the arrow keys, the cell redraw and the cursor frame.
PassEnd map_pass(EditorContext& c, const std::string& key);
// Map mode's command keys, tested after the arrows.
std::span<const KeyCommand> map_keys();
