// --watch: a batch conversion, then another each time its inputs change, until SIGINT or
// SIGTERM. One line per conversion on standard output:
//   "HH:MM:SS NAME: N tiles, ok", "HH:MM:SS NAME: refused" or "HH:MM:SS NAME: failed"
// (local time, the picture's name as the refusal lines give it, TileCount after the run).
#pragma once

#include <functional>

#include "editor/io/output_paths.h"
#include "startup.h"

// One conversion into the fresh workspace it is given, as a separate batch run would do it,
// with console for its text; returns that run's exit status (0, 1 refused, 2 error report).
using Conversion = std::function<int(Workspace& ws, Console& console)>;

// Runs convert, and again whenever the picture (for BATCH5 also blocks.g) changes, until
// SIGINT or SIGTERM; returns the exit status: 0 then, 2 after the error report when the
// inputs cannot be watched. An error report does not wait for a key: the watch goes on.
int watch_batch(const Keyword& keyword, const OutputPaths& paths, const Conversion& convert);
