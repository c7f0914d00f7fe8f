#pragma once

#include <span>

#include "editor/session/key_dispatch.h"

// The tile painter on EditTile (prepared by Map mode "N" and "e"). Returns to the main
// loop with MapCursor given back. What "N" changed is one undo step of the main loop; the
// keys' steps are the painter's own.
void tile_painter(EditorContext& c);
// The tile painter's command keys (the arrows move its cursor first).
std::span<const KeyCommand> tile_painter_keys();
