// Walk mode: editing the flag bits of the walk cells (2 x 2 map cells) under a 16 x 16 cursor.
#pragma once

#include "mode_pass.h"

struct Workspace;

// One Walk pass; does nothing while the view column or row is even.
PassEnd walk_pass(EditorContext& c, const std::string& key);
// The four view cells under walk cell (column, row) of the view; cells beyond the view are
// skipped (a cursor may lie beyond it for one pass after "w").
void redraw_walk_cell(const Workspace& ws, Screen& screen, int column, int row);
// The cursor frame colour that shows the flag bits 0, 4 and 5 of a walk cell.
int walk_frame_colour(int cell);
