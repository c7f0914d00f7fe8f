// Shifting the reachable 64 x 64 area of a map grid (TileMap or WalkMap) by one cell.
#pragma once

#include <array>

#include "editor/model/workspace.h"

using MapGrid = std::array<std::array<Word, 65>, 129>;  // [column 1..128][row 1..64]

enum class Shift { left, right, up, down };

// Columns and rows 1..64 move one step; the vacated column or row gets 0; columns
// 65..128 are untouched.
void shift_area(MapGrid& grid, Shift direction);
