// blocks.t: tiles 1..TileCount, 32 bytes each, no header. Row r (0..7) of a tile is four
// plane bytes, plane n holding bit n of the row's pixels (column 0 in bit 7):
//   2r: plane 0   2r + 1: plane 1   16 + 2r: plane 2   16 + 2r + 1: plane 3
// Bits 4 and above of a pixel (its palette bank) are not stored.
#pragma once

#include <array>
#include <cstdint>

class Channels;
struct OutputPaths;
struct Workspace;

// The 32-byte record of tile t.
std::array<uint8_t, 32> planar_tile(const Workspace& ws, int t);
// blocks.t: tiles 1..TileCount as 32-byte bit-planar 4-bit records, replacing the file whole.
void export_tiles(const Workspace& ws, Channels& files, const OutputPaths& paths);
