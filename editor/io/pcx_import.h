#pragma once

#include "devices.h"

struct Workspace;

// Menu choices 5 (seeded true) and 6, and the keywords: with ask_name the prompt "PCX "
// reads PictureFileName first, else it is already set. Refusals end the program with
// status 1.
void import_pcx(Workspace& ws, Devices& devices, bool seeded, bool ask_name);
