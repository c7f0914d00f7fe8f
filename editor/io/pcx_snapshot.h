// The map snapshot g.pcx: map columns and rows 1..64 drawn as one 512 x 512 picture.
#pragma once

class Channels;
struct OutputPaths;
struct Workspace;

// Replaces g.pcx whole (a failure leaves the old file); reads TileMap, TileBank, Palette.
void write_snapshot(const Workspace& ws, Channels& files, const OutputPaths& paths);
