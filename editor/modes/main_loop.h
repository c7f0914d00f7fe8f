// The editor's one dispatcher: each pass polls a key, applies the global keys, repaints
// on a mode change, runs the pass of the current mode and keeps the view origin in range.
#pragma once

#include <span>
#include <string>

#include "editor/session/key_dispatch.h"

class Channels;
struct OutputPaths;
class Screen;
struct Workspace;

// Runs the editor until "x" (or the end of a key script, or closing the window); never
// returns. Undo steps start from the workspace as it is; a session that ends with unsaved
// edits leaves a rescue copy, and one that ends normally writes the map preview `preview`
// unless it is "".
[[noreturn]] void run_main_loop(Workspace& ws, Screen& screen, Channels& files,
                                const OutputPaths& paths, const std::string& preview = "");
// One pass of the loop.
void main_pass(EditorContext& c);
// The keys run before the mode's pass in every mode, compared as run_command does; no mode's
// own table may hold one.
std::span<const KeyCommand> global_keys();
