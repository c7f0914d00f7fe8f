#pragma once

#include <span>

#include "editor/session/key_dispatch.h"

// The sprite-sheet editor, entered from Sprites mode: "6" grabs the sheet from the
// screen, "d" loads it from a slot. Returns to the main loop with MapCursor given back.
// Taking the sheet is one undo step of the main loop; the keys' steps are the editor's own.
void sprite_editor(EditorContext& c, bool from_slot);
// The sprite-sheet editor's command keys (the arrows move its cursor first).
std::span<const KeyCommand> sprite_editor_keys();
