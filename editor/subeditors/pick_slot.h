// The slot prompt of the sprite-sheet and mask editors.
#pragma once

#include <string_view>

class Screen;

// The 16 slot keys; a slot file's name ends in one of them.
inline constexpr std::string_view slot_keys = "123456789abcdefg";

// Prints "PICK SLOT #" at text row 3, column 3, polls until one of the slot keys arrives
// (every other key is consumed; the prompt cannot be cancelled), echoes "SLOT #<key>" over
// the prompt and returns the key.
char pick_slot(Screen& screen);
