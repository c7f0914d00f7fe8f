// Sprites mode: placing the 16 x 16 frame from which the sprite-sheet editor takes its sheet.
#pragma once

#include <span>

#include "editor/session/key_dispatch.h"
#include "editor/session/mode_pass.h"

// One Sprites pass: arrow keys (8 pixels with Shift), "d"/"6" into the sprite-sheet
// editor, the redraw of the old frame's cells and the frame.
PassEnd sprites_pass(EditorContext& c, const std::string& key);
// Sprites mode's command keys, tested after the arrows.
std::span<const KeyCommand> sprites_keys();
