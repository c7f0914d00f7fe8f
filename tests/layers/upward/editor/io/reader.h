// A tile reader that reaches up into a mode: the layer check must refuse it.
#include "editor/modes/map_mode.h"
