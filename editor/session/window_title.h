// The window's title: what is being edited and where the cursor is.
#pragma once

#include <string>

#include "undo_history.h"

struct Workspace;

// "mosaiko - PIC.PCX* - Map - cell 3,2 tile 17 - 120 tiles": the picture ("*" while edits
// are unsaved), the mode or sub-editor, the map cell under the main loop's cursor and its
// tile, and TileCount. Palette mode names the entry under its cursor in place of the cell,
// "entry 37 (bank 2, colour 5) word 0x0BD" (the 9-bit colour word of pal.g); Walk mode says
// when its cursor is hidden because the view stands on an even column or row, and which
// keys bring it back: "cursor hidden: view on an even column, press p or o".
std::string window_title(const Workspace& ws, EditorLoop loop, bool unsaved);
