// The editor's one dispatcher: each pass polls a key, applies the global keys, repaints
// on a mode change, runs the pass of the current mode and keeps the view origin in range.
#pragma once

#include <string>

class Channels;
class Screen;
struct Workspace;

// Runs the editor until "x" (or the end of a key script); never returns.
[[noreturn]] void run_main_loop(Workspace& ws, Screen& screen, Channels& files);
// One pass of the loop.
void main_pass(Workspace& ws, Screen& screen, Channels& files);
// The global keys: exit, scrolling, mode switch, saves and exports. Other keys do nothing.
void apply_global_key(Workspace& ws, Channels& files, const std::string& key);
