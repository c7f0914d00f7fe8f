// Palette mode: editing the colours of entries 0..63 on the swatch strip.
#pragma once

#include <span>

#include "editor/session/key_dispatch.h"
#include "editor/session/mode_pass.h"

// One Palette pass: the commands, programming the entry under the cursor, the arrow keys,
// the swatch frame and the colour lines.
PassEnd palette_pass(EditorContext& c, const std::string& key);
// Palette mode's command keys, tested before the arrows.
std::span<const KeyCommand> palette_keys();
