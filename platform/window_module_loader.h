// Finding and loading the window module: beside the program in the build tree, in
// <prefix>/lib/mosaiko/ when installed.
#pragma once

#include <string>

#include "window_module.h"

// The loaded module, or nullptr with the reason in *error (not found where it was looked for,
// not loadable, or built from another interface).
const WindowModule* load_window_module(std::string* error);
