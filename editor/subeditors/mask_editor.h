#pragma once

#include <span>

#include "editor/session/key_dispatch.h"

// The 16 x 16 mask editor, entered from Walk mode "e". Returns to the main loop with
// MapCursor given back. Loading the mask is one undo step of the main loop; the keys' steps
// are the editor's own.
void mask_editor(EditorContext& c);
// The mask editor's command keys (the arrows move its cursor first).
std::span<const KeyCommand> mask_editor_keys();
