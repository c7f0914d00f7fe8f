// The working set: three headerless files of little-endian 16-bit words.
//   blocks.g  tiles 1..TileCount, 64 words each in pixel order (tile 0 is never stored)
//   map.g     TileMap row by row, rows 1..64 of columns 1..128: always 16384 bytes
//   pal.g     64 colour words, green * 64 + red * 8 + blue (3 bits each): always 128 bytes
#pragma once

#include "devices.h"
#include "display_colours.h"
#include "output_paths.h"

struct Workspace;

// Loads blocks.g, map.g, pal.g (ask_names: asks "blocks file ", "map file ",
// "palette file " first); returns what display entries 0..63 should show: each Palette
// component times 8.
DisplayColours load_working_set(Workspace& ws, Devices& devices, bool ask_names);
// Each replaces its file whole (map.g, blocks.g, pal.g in the folder of paths).
void save_map(const Workspace& ws, Channels& files, const OutputPaths& paths);
void save_tiles(const Workspace& ws, Channels& files, const OutputPaths& paths);
void save_palette(const Workspace& ws, Channels& files, const OutputPaths& paths);
