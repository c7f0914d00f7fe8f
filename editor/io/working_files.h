// The working set: three headerless files of little-endian 16-bit words.
//   blocks.g  tiles 1..TileCount, 64 words each in pixel order (tile 0 is never stored)
//   map.g     TileMap row by row, rows 1..64 of columns 1..128: always 16384 bytes
//   pal.g     64 colour words, green * 64 + red * 8 + blue (3 bits each): always 128 bytes
#pragma once

#include <string>

#include "devices.h"
#include "display_colours.h"

struct Workspace;

// Loads blocks.g, map.g, pal.g (ask_names: asks "blocks file ", "map file ",
// "palette file " first); returns what display entries 0..63 should show: each Palette
// component times 8.
DisplayColours load_working_set(Workspace& ws, Devices& devices, bool ask_names);
// Each writes its fixed-name file whole, replacing what was there; in the current folder,
// or in `folder` when one is given.
void save_map(const Workspace& ws, Channels& files, const std::string& folder = "");
void save_tiles(const Workspace& ws, Channels& files, const std::string& folder = "");
void save_palette(const Workspace& ws, Channels& files, const std::string& folder = "");
// The file `name` in `folder`, or in the current folder when folder is "".
std::string in_folder(const std::string& folder, const std::string& name);
