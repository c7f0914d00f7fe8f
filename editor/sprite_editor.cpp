// Placeholder until the sub-editor is built.
#include "sprite_editor.h"

void sprite_editor(Workspace&, Screen&, Channels&, bool) {}
