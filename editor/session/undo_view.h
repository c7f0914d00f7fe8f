// Undo and redo as the user sees them: the step's place comes back, and what it changed
// is shown.
#pragma once

struct EditorContext;

// Undoes (redo: redoes) one step of the current loop; false when there is none. In the
// main loop the mode, the view origin and the cursors come back to where the step was made,
// the old cursor frame goes, and exactly what changed is redrawn: the view cells of changed
// map cells and of changed tiles (the whole view when many changed), the changed palette
// entries, the walk cursor's cells. In a sub-editor its cursor and the sheet's quarter come
// back; the sub-editor repaints its grid itself. What the screen does not show is named in
// the title for a few seconds (see undo_note.h).
bool take_undo_step(EditorContext& c, bool redo);
