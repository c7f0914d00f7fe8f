// Walk mode: editing the flag bits of the walk cells (2 x 2 map cells) under a 16 x 16 cursor.
#pragma once

#include <span>

#include "editor/session/key_dispatch.h"
#include "editor/session/mode_pass.h"

struct Workspace;

// One Walk pass; does nothing while the view column or row is even.
PassEnd walk_pass(EditorContext& c, const std::string& key);
// The cursor frame colour that shows the flag bits 0, 4 and 5 of a walk cell.
int walk_frame_colour(int cell);
// Walk mode's command keys, tested before the arrows.
std::span<const KeyCommand> walk_keys();
