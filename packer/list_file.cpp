/*
 * Splits the list into items one character at a time: next_item skips leading blanks, then reads a
 * quoted or an unquoted item up to a separator. After a CR, ends_item reads one character ahead
 * and keeps it in held_ unless it is the LF of a CR LF. next_char hands out a held character
 * before it reads more.
 */
#include "list_file.h"

#include <utility>

#include "platform/channels.h"
#include "platform/failure.h"

ListFile::ListFile(Channels& channels, int channel) : channels_(channels), channel_(channel) {}

std::string ListFile::next_item() {
    std::optional<char> c = next_char();
    while (c && (*c == ' ' || *c == '\t')) c = next_char();
    if (!c)
        fail("Input past end of file", "read " + channels_.file_name(channel_),
             channels_.file_name(channel_) + ": the list ends before \"end\"");

    std::string item;
    if (*c == '"') {
        for (c = next_char(); c && *c != '"'; c = next_char()) item += *c;
        while (c && !ends_item(*c)) c = next_char();
        return item;
    }
    for (; c && !ends_item(*c); c = next_char()) item += *c;
    while (!item.empty() && item.back() == ' ') item.pop_back();
    return item;
}

std::optional<char> ListFile::next_char() {
    if (held_) return std::exchange(held_, std::nullopt);
    const int byte = channels_.read_byte(channel_);
    // The end test follows the read, so a read that reaches the end yields nothing.
    if (channels_.at_end(channel_)) return std::nullopt;
    return static_cast<char>(byte);
}

bool ListFile::ends_item(char c) {
    if (c == '\r') {
        const std::optional<char> after = next_char();
        if (after != '\n') held_ = after;
        return true;
    }
    return c == ',' || c == '\n';
}
