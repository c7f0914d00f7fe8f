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
    std::fill(out.begin(), out.end(), 0);
    const auto [first, end] = inside(offset, out.size(), length_);
    if (first == end) return;
    // A positioned read of the first byte places the channel; the rest is one bulk read.
    std::span<uint8_t> part = out.subspan(size_t(first - offset), size_t(end - first));
    part[0] = uint8_t(files_.read_byte(channel_, int32_t(first + 1)));
    files_.read_bytes(channel_, part.subspan(1));
}

void MemoryBytes::read(int64_t offset, std::span<uint8_t> out) {
    std::fill(out.begin(), out.end(), 0);
    const auto [first, end] = inside(offset, out.size(), length());
    if (first == end) return;
    std::memcpy(out.data() + (first - offset), bytes_.data() + first, size_t(end - first));
}
