// Packing one file of 16-bit words into a packed stream of nibble runs, channel to channel,
// as both packer programs do it.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

class Channels;

// Which value of each input word the encoder sees.
enum class WordValue {
    whole,       // the full 16-bit word; a word outside 0..15 (mod 4096) fails at its run byte
    low_nibble,  // word AND 15, so every run byte is valid
};

// No limit on the number of values packed.
inline constexpr int32_t every_value = std::numeric_limits<int32_t>::max();

// Opens `name` on `channel` for writing a new stream from its first byte: an existing file
// is emptied in place, so no old bytes stay behind the stream. A file that may not be
// written fails with "Path/File access error" and is kept, as is a file already open.
void open_output(Channels& channels, const std::string& name, int channel);

// Reads words from channel `in` and writes their run bytes to channel `out` as each run is
// complete, up to the first short read or `max_values` values. A run byte above 255 fails
// with "Illegal function call"; the bytes before it are already written.
void pack_words(Channels& channels, int in, int out, WordValue rule, int32_t max_values);
