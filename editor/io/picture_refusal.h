// How an import says what is wrong with a picture: one line on standard error,
// "mosaiko: <file name as given>: <text>", for each refusal and each warning.
#pragma once

#include <string_view>

#include "devices.h"

struct PictureRefusal;
struct Workspace;

// Writes the line on standard error.
void note_picture(std::string_view file_name, std::string_view text);

// What a warning about a picture does: its line, and the import goes on; or (--strict) it
// refuses the picture, with the warning as the reason; or (-q) the import goes on without a
// word, as a warning is not an error.
enum class Warnings { note, refuse, silent };

// Every warning of an import goes through here, so each gets the file's name and --strict.
void warn_picture(const Workspace& ws, Devices& devices, Warnings warnings, std::string_view text);

// Shows the refusal's screen line, notes its reason, and ends the program with status 1. In
// an interactive run where a person watches (a window, not a key script), the reason's line
// is shown under the screen line and the title says "refused" until a key is pressed or the
// window is closed.
[[noreturn]] void refuse_picture(const Workspace& ws, Devices& devices,
                                 const PictureRefusal& refusal);
