// The work of nibmult: every file pair listed in nibpack.ini packed into nibble runs.
#pragma once

class Channels;

// Reads nibpack.ini item by item and packs each input into its output, each value reduced
// to its low 4 bits; "TRUNC" before a pair packs at most its first 256 values, "end" ends
// the program normally. A missing list fails with "File not found", a list that runs out
// with "Input past end of file".
[[noreturn]] void pack_listed_pairs(Channels& channels);
