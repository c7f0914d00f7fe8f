// What a batch conversion wrote, one line per output, for the user who asked with -v.
#pragma once

#include "editor/io/picture_import.h"

class Channels;
class Console;
struct OutputPaths;
struct Workspace;

// The picture's size, distinct tiles (and how many the bank kept, when not all), palette
// banks 0..3 and pixels beyond them, then each output's name, size in bytes and what it
// holds ("blocks.t 16352 bytes, 511 tiles"), and the block rows R of map.t.
void print_batch_summary(const Workspace& ws, const ImportedPicture& imported, Channels& files,
                         const OutputPaths& paths, Console& console);
