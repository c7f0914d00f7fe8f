// The region file mosaiko.tmp: a rectangle of map cells saved by "v"/"b" and pasted by "n",
// kept across runs.
#pragma once

#include <optional>
#include <vector>

#include "editor/model/workspace.h"

class Channels;
struct OutputPaths;

struct Region {
    CellPos first, second;    // top-left and bottom-right corner, map columns and rows
    std::vector<Word> tiles;  // rows first.row..second.row, each first.column..second.column
};

// True when both corners lie in map columns and rows 1..64 and the first is the top left.
bool is_map_region(CellPos first, CellPos second);
// Writes RegionCorners and the tile numbers they enclose (a map region) over mosaiko.tmp;
// a failure leaves the file as it was, or missing.
void write_region(const Workspace& ws, Channels& files, const OutputPaths& paths);
// The stored region; none when the file is missing, short or holds no map region (a first
// corner in column or row 0 is taken).
std::optional<Region> read_region(Channels& files, const OutputPaths& paths);
