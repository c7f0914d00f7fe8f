// Nibble run-length encoding: 16-bit values in, one run byte out per run of 1..16 equal
// values, with no header, trailer or length field.
//
//   run byte = value * 16 + (length - 1)    bits 7..4 value 0..15, bits 3..0 length - 1
//   0x50 = one 5, 0x5F = sixteen 5s, 0x0F = sixteen 0s
//
// Longer runs are cut into pieces of 16 from their start. A run of exactly 16 is closed by
// its 16th value, so the next value, even an equal one, opens a new run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The vector instructions push_words may use where the processor has them: the same bytes,
// faster. Tests choose each to check every path.
enum class Vectors {
    none,    // a run at a time
    ssse3,   // byte shuffles, 8 values a step
    widest,  // AVX-512, 64 values a step (unless MOSAIKO_NO_AVX512 is set), else SSSE3
};

class NibbleRunEncoder {
public:
    explicit NibbleRunEncoder(Vectors vectors = Vectors::widest) : vectors_(vectors) {}

    // Takes the next value; returns the run byte that this value completes, if any. Values
    // are compared whole; the byte is formed in 16-bit arithmetic that wraps, so a value
    // whose remainder modulo 4096 is 16 or more gives a byte above 255 (0..65535).
    std::optional<uint16_t> push(int16_t value);

    // What push_words produced: `count` run bytes, and the first run byte above 255 if the
    // words came to one (it is not among the count; the encoder must not be used further).
    struct Pushed {
        size_t count = 0;
        std::optional<uint16_t> invalid;
    };

    // Takes the little-endian 16-bit words of `words` (an even number of bytes), each ANDed
    // with `mask`, exactly as push would take them one by one, and puts the run bytes they
    // complete into `out`, which needs room for one byte per word.
    Pushed push_words(std::span<const uint8_t> words, uint16_t mask, uint8_t* out);

    // The end signal: the byte of the run still open, if any; the encoder is then empty.
    std::optional<uint16_t> finish();

private:
    static constexpr int max_run = 16;
    uint16_t run_byte() const {
        return static_cast<uint16_t>(static_cast<uint16_t>(value_) * 16u + (length_ - 1u));
    }
    Pushed push_each(std::span<const uint8_t> words, uint16_t mask, uint8_t* out);
    size_t push_runs(std::span<const uint8_t> words, uint16_t mask,
                     std::span<const uint64_t> changes, uint8_t* out);

    Vectors vectors_;
    int16_t value_ = 0;
    int length_ = 0;  // 0: no run open
};
