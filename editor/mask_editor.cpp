// Placeholder until the sub-editor is built.
#include "mask_editor.h"

void mask_editor(Workspace&, Screen&, Channels&) {}
