#pragma once

#include "devices.h"

struct Workspace;

// Menu choices 2 (seeded false) and 4 (seeded true, with the tiles of blocks.g): asks the
// name and the questions, fills the bank, the map and the palette. Refusals end the program
// with status 1.
void import_bmp(Workspace& ws, Devices& devices, bool seeded);
