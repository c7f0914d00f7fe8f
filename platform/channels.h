// Files opened on channels 1..3, with the exact semantics the programs rely on:
// positions are 1-based, reads past the end give 0 and set the end flag, opening never
// shortens a file. An open file is held in memory in blocks: a block is read from the file
// when first used, and changed blocks are written back when the channel is closed, at the end
// of the program, on a failure, when a stream moves on to the next block (so it keeps one
// block in memory), and when many blocks are in memory (oldest first); see block_cache.h. A
// value inside the block used last takes a short path with no block lookup.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "file_name.h"

class Channels {
public:
    Channels();
    // Writes back what is still open and drops unfinished replacements, as abandon_all.
    ~Channels();
    Channels(const Channels&) = delete;
    Channels& operator=(const Channels&) = delete;

    // Opens for reading and writing; a missing file is created empty. An existing file
    // that may not be written opens read-only (a write then fails). Names are matched
    // case-insensitively when the exact name does not exist. A file open on another
    // channel is shared: each channel sees the other's writes.
    void open_file(const std::string& name, int channel);
    // Opens as open_file does, but a file that does not exist (in any case, or whose folder
    // does not exist) is not created: returns false and the channel stays free.
    bool open_existing(const std::string& name, int channel);
    // Opens as open_file does and empties the file in place (links, permissions and owner
    // stay). A file that may not be written fails with "Path/File access error" and is kept;
    // a file open on another channel fails with "File already open". The old bytes beyond
    // the new ones are cut off when the channel is closed (or abandoned), not before.
    void open_emptied(const std::string& name, int channel);
    // Opens an empty file that replaces `name` whole when the channel is closed. Until then
    // the new contents have no name: a failure or a kill before the close leaves `name` as
    // it was and nothing beside it. Through a symbolic link the link's target is replaced;
    // the old file's permissions stay. Folders, FIFOs and devices are refused.
    void open_replacement(const std::string& name, int channel);
    // Opens `name` as open_file would see it (its bytes, positions, writes in place that keep
    // what lies beyond them) but written as a replacement: the changes take the file's place
    // only when the channel is closed, and a failure before that creates no file. In a folder
    // that takes no new file, an existing file that may be written is changed in place.
    void open_rewrite(const std::string& name, int channel);
    // Durable replacements reach the disk before they take their file's place, and the
    // folder's entry after; a session that edits wants that, a batch run that can rerun does
    // not pay for it. Off at first.
    void set_durable(bool durable);
    // Writes the channel's changes back (or puts the replacement in place) and frees it.
    void close_file(int channel);
    // The file must exist, be open on no channel and be one that may be written.
    void delete_file(const std::string& name);
    // Closes every open channel (replacements are committed).
    void close_all();
    // Drops unfinished replacements and writes back the rest; never fails (used on failure).
    void abandon_all() noexcept;

    // The name (as opened) of the last file closed after a write since the last call, or "".
    std::string take_written();
    // The name the channel's file was opened with.
    const std::string& file_name(int channel);
    // Length in bytes, including what was written.
    int32_t file_length(int channel);
    // True after a read that came up short; false after opening, a complete read or a write.
    bool at_end(int channel);

    // Reads at the current position, or at the 1-based position; missing bytes count as 0.
    int read_byte(int channel);
    int read_byte(int channel, int32_t position);
    int16_t read_word(int channel);
    int16_t read_word(int channel, int32_t position);
    int32_t read_long(int channel);
    int32_t read_long(int channel, int32_t position);

    // value 0..255 only.
    void write_byte(int channel, int value);
    void write_byte(int channel, int32_t position, int value);
    // Writes the low 16 bits of value.
    void write_word(int channel, int value);
    void write_word(int channel, int32_t position, int value);

    // Reads at the current position as bytes.size() read_byte calls would: missing bytes are
    // 0, the position moves over the bytes read and the end flag is set when the read comes
    // up short (an empty span changes nothing). Returns the number of bytes read.
    size_t read_bytes(int channel, std::span<uint8_t> bytes);
    // Writes at the current position as bytes.size() write_byte calls would.
    void write_bytes(int channel, std::span<const uint8_t> bytes);
    // Reads and writes at the current position as words.size() read_word or write_word calls
    // would.
    void read_words(int channel, std::span<int16_t> words);
    void write_words(int channel, std::span<const int16_t> words);

    // Whole files, from their first byte. Each call takes the lowest free channel, opens the
    // file on it with the open call it names, reads or writes as read_bytes / read_words or
    // write_bytes / write_words, and closes it. A failure reports as those calls do and, as
    // after them, leaves the channel to abandon_all; with no channel free it is "Too many
    // files", naming the file.

    // Opens as open_file (a missing file is created empty), reads the first bytes.size()
    // bytes or words.size() words, those past the end reading 0, and returns the file's length.
    int32_t read_file(const std::string& name, std::span<uint8_t> bytes);
    int32_t read_file(const std::string& name, std::span<int16_t> words);
    // Replaces the file whole with the bytes or words (open_replacement).
    void replace_file(const std::string& name, std::span<const uint8_t> bytes);
    void replace_file(const std::string& name, std::span<const int16_t> words);
    // As replace_file, for a name the user typed: used exactly as given, never matched
    // case-insensitively against an existing file.
    void replace_file_exactly(const std::string& name, std::span<const uint8_t> bytes);
    // Writes the bytes or words over the start of the file and keeps what lies beyond them;
    // the file changes only once they are all written (open_rewrite).
    void rewrite_file(const std::string& name, std::span<const uint8_t> bytes);
    void rewrite_file(const std::string& name, std::span<const int16_t> words);

    // The lowest channel not open, for a caller that keeps a file open while it opens another;
    // fails with "Too many files" when channels 1..3 are all open.
    int free_channel() const;

private:
    struct OpenFile;
    struct Channel;
    std::unique_ptr<Channel> channel_[4];  // [0] unused: channels are numbered 1..3
    bool durable_ = false;
    std::string written_;
    Channel& open_channel(int channel);
    Channel& positioned(int channel, int32_t position);
    // free_channel for opening name, which a failure report names.
    int free_channel_for(const std::string& name) const;
    // The channel exists and is free, and name is one a file may have.
    void check_free(int channel, const std::string& name) const;
    // open_replacement, or with copy_old open_rewrite; with exact_name the name is not
    // matched case-insensitively.
    void open_pending_file(const std::string& name, int channel, bool copy_old,
                           bool exact_name = false);
    // replace_file of bytes, the name matched as open_pending_file's exact_name says.
    void replace_with_bytes(const std::string& name, std::span<const uint8_t> bytes,
                            bool exact_name);
    // The file at path when a channel has it open, also as a replacement's final name.
    std::shared_ptr<OpenFile> find_open(const std::string& path) const;
};
