#include "slot_file.h"

#include "platform/channels.h"

std::string slot_file_name(std::string_view base, char slot) {
    std::string name(base);
    name += slot;
    return name;
}

std::vector<Word> read_slot_words(Channels& files, const std::string& name, int count) {
    files.open_file(name, slot_channel);
    std::vector<Word> words;
    words.reserve(count);
    for (int i = 0; i < count; ++i) words.push_back(files.read_word(slot_channel));
    files.close_file(slot_channel);
    return words;
}

void write_over_start(Channels& files, const std::string& name, const std::vector<uint8_t>& head) {
    // The old tail is read first: the replacement starts empty.
    std::vector<uint8_t> content = head;
    files.open_file(name, slot_channel);
    const int32_t length = files.file_length(slot_channel);
    for (int32_t position = static_cast<int32_t>(head.size()) + 1; position <= length; ++position)
        content.push_back(static_cast<uint8_t>(files.read_byte(slot_channel, position)));
    files.close_file(slot_channel);

    files.open_replacement(name, slot_channel);
    for (uint8_t byte : content) files.write_byte(slot_channel, byte);
    files.close_file(slot_channel);
}

void append_word(std::vector<uint8_t>& bytes, int value) {
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}
