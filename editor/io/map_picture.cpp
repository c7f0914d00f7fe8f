/*
 * Rebuilds one row of the map picture by looking up each pixel in the tile that its map cell
 * names.
 */
#include "map_picture.h"

#include "editor/model/tile_number.h"

void map_picture_row(const Workspace& ws, int y, std::span<uint8_t> row) {
    for (size_t x = 0; x < row.size(); ++x) {
        const int t = tile_or_blank(ws.TileMap[x / 8 + 1][y / 8 + 1]);
        row[x] = uint8_t(ws.TileBank[t][8 * (y % 8) + x % 8 + 1] & 0xFF);
    }
}
