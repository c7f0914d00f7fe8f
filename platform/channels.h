// Files opened on channels 1..3, with the exact semantics the programs rely on:
// positions are 1-based, reads past the end give 0 and set the end flag, opening never
// shortens a file. Channels are buffered in memory and written back on close or at exit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class Channels {
public:
    Channels();
    ~Channels();
    Channels(const Channels&) = delete;
    Channels& operator=(const Channels&) = delete;

    // Opens for reading and writing; a missing file is created empty. An existing file
    // that may not be written opens read-only (a write then fails). Names are matched
    // case-insensitively when the exact name does not exist.
    void open_file(const std::string& name, int channel);
    // Opens an empty file that replaces `name` whole when the channel is closed; a failure
    // before the close leaves `name` as it was.
    void open_replacement(const std::string& name, int channel);
    void close_file(int channel);
    void delete_file(const std::string& name);
    // Closes every open channel (replacements are committed).
    void close_all();
    // Drops unfinished replacements and writes back the rest (used on failure).
    void abandon_all();

    int32_t file_length(int channel);
    bool at_end(int channel);

    int read_byte(int channel);
    int read_byte(int channel, int32_t position);
    int16_t read_word(int channel);
    int16_t read_word(int channel, int32_t position);
    int32_t read_long(int channel);
    int32_t read_long(int channel, int32_t position);

    void write_byte(int channel, int value);
    void write_byte(int channel, int32_t position, int value);
    void write_word(int channel, int value);
    void write_word(int channel, int32_t position, int value);

private:
    struct Channel;
    std::unique_ptr<Channel> channel_[4];
    Channel& open_channel(int channel);
};

// The real name of an existing file, matched case-insensitively component by component;
// the name as given when no such file exists.
std::string resolve_file_name(const std::string& name);
