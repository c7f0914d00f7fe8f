#include "picture_bytes.h"

#include <algorithm>
#include <cstring>

#include "platform/channels.h"

namespace {

// The part of out that lies inside a file of `length` bytes, read from `offset`: the
// offsets [first, end) in the file. Empty when none does.
struct Inside {
    int64_t first, end;
};

Inside inside(int64_t offset, size_t count, int64_t length) {
    const int64_t first = std::clamp<int64_t>(offset, 0, length);
    const int64_t end = std::clamp<int64_t>(offset + int64_t(count), first, length);
    return {first, end};
}

// Zeros in out outside the part that the file fills; returns that part.
std::span<uint8_t> clear_outside(int64_t offset, std::span<uint8_t> out, Inside part) {
    const size_t begin = size_t(part.first - offset), end = size_t(part.end - offset);
    if (part.first == part.end) {
        std::fill(out.begin(), out.end(), 0);
        return {};
    }
    std::fill(out.begin(), out.begin() + ptrdiff_t(begin), 0);
    std::fill(out.begin() + ptrdiff_t(end), out.end(), 0);
    return out.subspan(begin, end - begin);
}

}  // namespace

int PictureBytes::at(int64_t offset) {
    uint8_t byte;
    read(offset, {&byte, 1});
    return byte;
}

int PictureBytes::word(int64_t offset) { return at(offset) | at(offset + 1) << 8; }

uint32_t PictureBytes::unsigned_long(int64_t offset) {
    return uint32_t(word(offset)) | uint32_t(word(offset + 2)) << 16;
}

int32_t PictureBytes::long_at(int64_t offset) { return int32_t(unsigned_long(offset)); }

ChannelBytes::ChannelBytes(Channels& files, int channel)
    : files_(files), channel_(channel), length_(files.file_length(channel)) {}

void ChannelBytes::read(int64_t offset, std::span<uint8_t> out) {
    const Inside file_part = inside(offset, out.size(), length_);
    const std::span<uint8_t> part = clear_outside(offset, out, file_part);
    if (part.empty()) return;
    // A positioned read of the first byte places the channel; the rest is one bulk read.
    part[0] = uint8_t(files_.read_byte(channel_, int32_t(file_part.first + 1)));
    files_.read_bytes(channel_, part.subspan(1));
}

void MemoryBytes::read(int64_t offset, std::span<uint8_t> out) {
    const Inside file_part = inside(offset, out.size(), length());
    const std::span<uint8_t> part = clear_outside(offset, out, file_part);
    if (!part.empty()) std::memcpy(part.data(), bytes_.data() + file_part.first, part.size());
}
