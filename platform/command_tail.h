#pragma once

#include <string>

// The command line from argument `first` on (the program name is argument 0, options come
// before the tail) as typed: the arguments joined by single blanks, leading blanks removed.
// Keywords are matched in capitals (upper_cased); names behind them are shown as typed.
std::string typed_tail(int argc, char** argv, int first = 1);
// The text with a..z made capitals, all else as typed.
std::string upper_cased(std::string text);
