// The bytes of a picture file, 0-based, read in bulk. Every offset outside the file
// (negative, or at or past its end) reads 0, so a header that points anywhere can never
// make a reader fail or touch memory it does not own.
#pragma once

#include <cstdint>
#include <span>

class Channels;

class PictureBytes {
public:
    virtual ~PictureBytes() = default;
    // Length of the file in bytes.
    virtual int64_t length() const = 0;
    // Fills out with the bytes from offset on; 0 for each byte outside the file.
    virtual void read(int64_t offset, std::span<uint8_t> out) = 0;

    // The byte at offset, 0..255, and little-endian values at offset.
    int at(int64_t offset);
    int word(int64_t offset);  // unsigned 0..65535
    int32_t long_at(int64_t offset);
    uint32_t unsigned_long(int64_t offset);
};

// The picture open on a channel.
class ChannelBytes : public PictureBytes {
public:
    ChannelBytes(Channels& files, int channel);
    int64_t length() const override { return length_; }
    void read(int64_t offset, std::span<uint8_t> out) override;

private:
    Channels& files_;
    int channel_;
    int64_t length_;
};

// A picture held in memory (tests and fuzzing).
class MemoryBytes : public PictureBytes {
public:
    explicit MemoryBytes(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    int64_t length() const override { return int64_t(bytes_.size()); }
    void read(int64_t offset, std::span<uint8_t> out) override;

private:
    std::span<const uint8_t> bytes_;
};
