// A mode may include io.
#include "editor/io/reader.h"
