// The map preview (--preview FILE.png): the reachable map rebuilt from the tile bank and the
// palette as an 8-bit indexed PNG, to check a conversion at a glance. A picture with at most
// 511 distinct tiles and colours 0..63 gives back its own pixel values.
#pragma once

#include <string>

class Channels;
struct Workspace;

// Writes the 512 x 512 map picture (the snapshot's pixels), cut to the imported picture's
// width and height where they are smaller, with the 256 palette entries' 3-bit components
// scaled to 8 bits (0 -> 0, 7 -> 255). The file is replaced whole once complete. The name is
// the user's, used exactly: a file whose name differs only in case is left alone.
void write_map_preview(const Workspace& ws, Channels& files, const std::string& name);
