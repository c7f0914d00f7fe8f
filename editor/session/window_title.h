// The window's title: what is being edited and where the cursor is.
#pragma once

#include <string>

#include "undo_history.h"

struct Workspace;

// "mosaiko - PIC.PCX* - Map - cell 3,2 tile 17 - 120 tiles": the picture ("*" while edits
// are unsaved), the mode or sub-editor, the map cell under the main loop's cursor and its
// tile, and TileCount.
std::string window_title(const Workspace& ws, EditorLoop loop, bool unsaved);
