#pragma once

#include "devices.h"

struct Workspace;

// Loads blocks.g, map.g, pal.g (ask_names: asks "blocks file ", "map file ",
// "palette file " first) and programs display entries 0..63 from the palette.
void load_working_set(Workspace& ws, Devices& devices, bool ask_names);
// Each writes its fixed-name file whole.
void save_map(const Workspace& ws, Channels& files);
void save_tiles(const Workspace& ws, Channels& files);
void save_palette(const Workspace& ws, Channels& files);
