// Placeholder until the sub-editor is built.
#include "tile_painter.h"

void tile_painter(Workspace&, Screen&) {}
