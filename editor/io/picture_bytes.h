// Random access to the bytes of a picture file, 0-based. Every offset outside the file
// (negative, or at or past its end) reads 0, so a header that points anywhere can never
// make a reader fail or touch memory it does not own.
#pragma once

#include <cstdint>
#include <span>

class Channels;

class PictureBytes {
public:
    virtual ~PictureBytes() = default;
    // The byte at offset, 0..255; 0 outside the file.
    virtual int at(int64_t offset) = 0;
    // Length of the file in bytes.
    virtual int64_t length() const = 0;

    // Little-endian values at offset.
    int word(int64_t offset);         // unsigned 0..65535
    int32_t long_at(int64_t offset);  // signed
    uint32_t unsigned_long(int64_t offset);
};

// The picture open on a channel; each byte is one positioned read.
class ChannelBytes : public PictureBytes {
public:
    ChannelBytes(Channels& files, int channel);
    int at(int64_t offset) override;
    int64_t length() const override { return length_; }

private:
    Channels& files_;
    int channel_;
    int64_t length_;
};

// A picture held in memory (tests and fuzzing).
class MemoryBytes : public PictureBytes {
public:
    explicit MemoryBytes(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    int at(int64_t offset) override;
    int64_t length() const override { return int64_t(bytes_.size()); }

private:
    std::span<const uint8_t> bytes_;
};
