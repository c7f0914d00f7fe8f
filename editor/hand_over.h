#pragma once

#include "io/devices.h"

struct Workspace;

// The end of every import path: a batch run saves map.g, blocks.g, blocks.t, map.t, pal.g
// and ends; an interactive run draws the panel, zeroes the cursors and starts the main loop.
[[noreturn]] void hand_over(Workspace& ws, Devices& devices);
