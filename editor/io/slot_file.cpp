/*
 * Reads and writes slot files whole from their start through Channels, and builds their
 * little-endian word bytes.
 */
#include "slot_file.h"

#include "platform/channels.h"

std::vector<Word> read_slot_words(Channels& files, const std::string& name, int count) {
    std::vector<Word> words(count);
    files.read_file(name, words);
    return words;
}

void write_over_start(Channels& files, const std::string& name, const std::vector<uint8_t>& head) {
    files.rewrite_file(name, head);
}

// Low byte first: 0x1234 gives 0x34, then 0x12, and bits above 16 are dropped.
void append_word(std::vector<uint8_t>& bytes, int value) {
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}
