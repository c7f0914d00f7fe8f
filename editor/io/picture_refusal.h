// How an import says what is wrong with a picture: one line on standard error,
// "mosaiko: <file name as given>: <text>", for each refusal and each warning.
#pragma once

#include <string_view>

#include "devices.h"

struct PictureRefusal;
struct Workspace;

// Writes the line on standard error.
void note_picture(std::string_view file_name, std::string_view text);

// Shows the refusal's screen line, notes its reason, and ends the program with status 1. In
// an interactive run where a person watches (a window, not a key script), the reason's line
// is shown under the screen line and the title says "refused" until a key is pressed or the
// window is closed.
[[noreturn]] void refuse_picture(const Workspace& ws, Devices& devices,
                                 const PictureRefusal& refusal);
