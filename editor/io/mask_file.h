// mask.g<slot> (32 bytes): the mask editor's 16 x 16 on/off grid, one little-endian word
// per row, row r at offset 2r; column c (1..16) is bit c - 1, so column 1 is bit 0 and
// column 16 bit 15 (the reverse of spr.t).
#pragma once

#include "sprite_files.h"

class Channels;
struct OutputPaths;

// Fills the grid (16 r + c) with 0 or 1 from mask.g<slot>; rows past the file's end are off.
void load_mask(Channels& files, const OutputPaths& paths, char slot, QuarterValues& grid);
// Writes the 16 row words over the start of mask.g<slot>.
void save_mask(Channels& files, const OutputPaths& paths, char slot, const QuarterValues& grid);
