#include "slot_file.h"

#include "platform/channels.h"

std::vector<Word> read_slot_words(Channels& files, const std::string& name, int count) {
    files.open_file(name, slot_channel);
    std::vector<Word> words;
    words.reserve(count);
    for (int i = 0; i < count; ++i) words.push_back(files.read_word(slot_channel));
    files.close_file(slot_channel);
    return words;
}

void write_over_start(Channels& files, const std::string& name, const std::vector<uint8_t>& head) {
    files.open_rewrite(name, slot_channel);
    files.write_bytes(slot_channel, head);
    files.close_file(slot_channel);
}

void append_word(std::vector<uint8_t>& bytes, int value) {
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}
