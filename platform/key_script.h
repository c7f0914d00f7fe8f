// Key scripts: the keys a headless run presses, one character per key with {Name} for keys
// that have no character.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "backend.h"

// One pass of the program: a key press, or no key at all ({Pause}).
using ScriptStep = std::optional<KeyPress>;

// Every character but '{', CR and LF is one key; LF or CR LF is Enter; "{{" is '{';
// {Name} and {Shift+Name} as in the key table, {Ctrl+A}..{Ctrl+Z} the keys 1..26. Fails on
// an unknown or unclosed {name}.
std::vector<ScriptStep> parse_key_script(std::string_view text);
