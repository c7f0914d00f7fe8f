#pragma once

#include <string>

// The command line from argument `first` on (the program name is argument 0, options come
// before the tail): the arguments joined by single blanks, leading blanks removed, a..z made
// capitals, all else as typed.
std::string command_tail(int argc, char** argv, int first = 1);
