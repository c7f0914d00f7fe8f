#pragma once

class Channels;
struct Workspace;

// blocks.t: tiles 1..TileCount as 32-byte bit-planar 4-bit records.
void export_tiles(const Workspace& ws, Channels& files);
