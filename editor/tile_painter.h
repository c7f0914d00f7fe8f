#pragma once

class Channels;
class Screen;
struct Workspace;

// The tile painter on EditTile (prepared by Map mode "N" and "e"). Returns to the main
// loop with MapCursor given back.
void tile_painter(Workspace& ws, Screen& screen, Channels& files);
