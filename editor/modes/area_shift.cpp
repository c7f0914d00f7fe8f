/*
 * Moves the top-left 64 x 64 area of a map grid one cell in place. Each direction copies away from
 * the edge it empties, so a cell is read before it is overwritten.
 */
#include "area_shift.h"

namespace {
constexpr int area = 64;
}

void shift_area(MapGrid& grid, Shift direction) {
    for (int i = 1; i <= area; ++i) {
        switch (direction) {
            case Shift::left:  // row i: each column takes its right neighbour
                for (int x = 1; x < area; ++x) grid[x][i] = grid[x + 1][i];
                grid[area][i] = 0;
                break;
            case Shift::right:
                // Runs from 64 down, so column x - 1 is still unchanged when it is read.
                for (int x = area; x > 1; --x) grid[x][i] = grid[x - 1][i];
                grid[1][i] = 0;
                break;
            case Shift::up:  // column i: each row takes the row below
                for (int y = 1; y < area; ++y) grid[i][y] = grid[i][y + 1];
                grid[i][area] = 0;
                break;
            case Shift::down:
                for (int y = area; y > 1; --y) grid[i][y] = grid[i][y - 1];
                grid[i][1] = 0;
                break;
        }
    }
}
