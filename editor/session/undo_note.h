// The title's note after an undo or redo whose change the screen does not show (a step of
// the sprite-sheet editor undone from the main loop, a picked value): without it the key
// would seem to do nothing.
#pragma once

#include <string>

#include "undo_history.h"

// "undid: sprite sheet, 6 pixels" ("redid: ..." for a redo): each changed part that the
// screen of `loop` does not show, with its changed words counted in the part's own unit,
// parts joined by "; ". "" when the screen shows everything the step changed.
std::string unseen_change_note(const EditStep& step, EditorLoop loop, bool redo);
