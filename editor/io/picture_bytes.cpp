#include "picture_bytes.h"

#include "platform/channels.h"

int PictureBytes::word(int64_t offset) { return at(offset) | at(offset + 1) << 8; }

uint32_t PictureBytes::unsigned_long(int64_t offset) {
    return uint32_t(word(offset)) | uint32_t(word(offset + 2)) << 16;
}

int32_t PictureBytes::long_at(int64_t offset) { return int32_t(unsigned_long(offset)); }

ChannelBytes::ChannelBytes(Channels& files, int channel)
    : files_(files), channel_(channel), length_(files.file_length(channel)) {}

int ChannelBytes::at(int64_t offset) {
    if (offset < 0 || offset >= length_) return 0;
    return files_.read_byte(channel_, int32_t(offset + 1));
}

int MemoryBytes::at(int64_t offset) {
    if (offset < 0 || offset >= int64_t(bytes_.size())) return 0;
    return bytes_[size_t(offset)];
}
