// The sprite-sheet editor's edits that work on the sheet and quarter arrays alone: the
// one-pixel scrolls, the mirror, the fill and the cursor's walk across the quarters.
// Quarter q (0..3: top-left, top-right, bottom-left, bottom-right) holds sheet indices
// 256q + 1..256q + 256; its row r (0..15), column c (1..16) is 256q + 16r + c.
#pragma once

#include "editor/io/sprite_files.h"
#include "editor/model/workspace.h"

// One pixel up; the sheet's bottom row keeps its content, so it appears twice.
void scroll_sheet_up(SheetValues& sheet);
// One pixel down; the sheet's top row keeps its content.
void scroll_sheet_down(SheetValues& sheet);
// One pixel left. The right quarters shift as flat sequences: their column 16 of row r
// takes column 1 of row r + 1, and their last value keeps its content.
void scroll_sheet_left(SheetValues& sheet);
// One pixel right. The left quarters shift as flat sequences: their column 1 of row r
// takes column 16 of row r - 1, and their first value keeps its content.
void scroll_sheet_right(SheetValues& sheet);
// Swaps columns c and 17 - c in every row of the quarter.
void mirror_quarter(QuarterValues& quarter);
// Sets to value the runs equal to the value at (column, row) that touch that column, on
// the rows joined to the start row through that column (not a general flood fill).
void fill_column_connected(QuarterValues& quarter, int column, int row, Word value);
// Brings a cursor that left its quarter (column 1..16, row 0..15) into the neighbouring
// quarter, or back to the sheet's edge; quarter is the start offset 0, 256, 512 or 768.
void navigate_quarters(CellPos& cursor, Word& quarter);
