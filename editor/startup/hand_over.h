#pragma once

#include <string>

class Channels;
struct OutputPaths;
class Screen;
struct Workspace;

// The block rows R of the map.t a batch run exports: the whole 64 x 64 map area.
constexpr int batch_block_rows = 32;

// The end of every import path. A batch run saves map.g, blocks.g, blocks.t, map.t and
// pal.g, and its work is done.
void hand_over_batch(const Workspace& ws, Channels& files, const OutputPaths& paths);
// An interactive run draws the panel, zeroes the cursors and starts the main loop, which
// writes the map preview `preview` when it ends normally.
[[noreturn]] void hand_over(Workspace& ws, Channels& files, const OutputPaths& paths,
                            Screen& screen, const std::string& preview = "");
