#pragma once

#include <string>

// The command line after the program name: leading blanks removed, a..z made capitals.
std::string command_tail(int argc, char** argv);
