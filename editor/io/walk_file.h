// The walk file walk.g: walk cells 1..32 x 1..32 of the WalkMap, one byte each.
#pragma once

class Channels;
struct OutputPaths;
struct Workspace;

// Reads rows 1..32 of 32 bytes into the walk cells (a missing or short file gives 0 for
// the bytes it lacks); cells outside 1..32 x 1..32 keep their values.
void load_walk(Workspace& ws, Channels& files, const OutputPaths& paths);
// Writes rows 1..rows (32 or 16) over walk.g; later rows of a longer file stay. The file
// changes only once all rows are written: a failure leaves it as it was, or missing.
void save_walk(const Workspace& ws, Channels& files, const OutputPaths& paths, int rows);
