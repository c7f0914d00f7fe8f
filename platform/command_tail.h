#pragma once

#include <string>

// The command line after the program name: the arguments joined by single blanks, leading
// blanks removed, a..z made capitals, all else as typed.
std::string command_tail(int argc, char** argv);
