// Map cells hold tile numbers; a value that names no tile of the bank (a loaded map word,
// a picked pixel value) is shown and exported as the blank tile and never edited.
#pragma once

#include "workspace.h"

constexpr bool is_tile(int t) { return t >= 0 && t <= Workspace::max_tile; }
constexpr int tile_or_blank(int t) { return is_tile(t) ? t : 0; }
