// The rescue copy: a session that ends with unsaved edits leaves them where the user can
// take them up again, without touching the working folder.
#pragma once

class SavedCopies;
struct Workspace;

// When the map, tiles, palette or walk map hold unsaved edits: writes map.g, blocks.g, pal.g
// and walk.g as "4", "5", "9" and "h" would into a new folder
// $XDG_STATE_HOME/mosaiko/rescue/<date>T<time>[-n] (~/.local/state when XDG_STATE_HOME is
// unset) and names the folder on standard error. A failure to write the copy is reported
// there and goes no further.
void write_rescue_copy(const Workspace& ws, const SavedCopies& saved);
