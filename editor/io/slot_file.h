// Slot files: small files whose names end in the slot key chosen at the slot prompt
// ("spr.g" and slot "1" give spr.g1), each read and written whole from its first byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/model/workspace.h"

class Channels;

// The first count little-endian words of the file; words past its end read as 0. A missing
// file is created empty, as every open does.
std::vector<Word> read_slot_words(Channels& files, const std::string& name, int count);
// Writes head over the start of the file and keeps whatever lay beyond it, as an in-place
// write does; the file is replaced only once the whole new content is written, so a
// failure leaves the previous file as it was, and creates none where there was none.
void write_over_start(Channels& files, const std::string& name, const std::vector<uint8_t>& head);
// Appends the little-endian bytes of a word.
void append_word(std::vector<uint8_t>& bytes, int value);
