// The picture of the reachable map (columns and rows 1..64, 512 x 512 pixels) rebuilt from
// the tile bank: what the snapshot g.pcx holds and what the map preview shows.
#pragma once

#include <cstdint>
#include <span>

#include "editor/model/workspace.h"

inline constexpr int map_picture_side = 8 * reachable_map_size;

// Pixels 0..row.size() - 1 (at most 512) of picture row y: pixel (x, y) is pixel
// 8 (y mod 8) + x mod 8 + 1 of the tile in map cell (x / 8 + 1, y / 8 + 1), its low 8 bits
// as the view shows it; a cell naming no tile shows tile 0.
void map_picture_row(const Workspace& ws, int y, std::span<uint8_t> row);
