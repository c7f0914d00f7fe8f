// Nibble run-length encoding: 16-bit values in, one run byte out per run of 1..16 equal
// values, with no header, trailer or length field.
//
//   run byte = value * 16 + (length - 1)    bits 7..4 value 0..15, bits 3..0 length - 1
//   0x50 = one 5, 0x5F = sixteen 5s, 0x0F = sixteen 0s
//
// Longer runs are cut into pieces of 16 from their start. A run of exactly 16 is closed by
// its 16th value, so the next value, even an equal one, opens a new run.
#pragma once

#include <cstdint>
#include <optional>

// push is defined here so that the packers' per-word loop can inline it.
class NibbleRunEncoder {
public:
    // Takes the next value; returns the run byte that this value completes, if any. Values
    // are compared whole; the byte is formed in 16-bit arithmetic that wraps, so a value
    // whose remainder modulo 4096 is 16 or more gives a byte above 255 (0..65535).
    std::optional<uint16_t> push(int16_t value) {
        std::optional<uint16_t> done;
        if (length_ > 0 && value != value_) {
            done = run_byte();
            length_ = 0;
        }
        if (length_ == 0) value_ = value;
        if (++length_ == max_run) {
            done = run_byte();
            length_ = 0;
        }
        return done;
    }

    // The end signal: the byte of the run still open, if any; the encoder is then empty.
    std::optional<uint16_t> finish();

private:
    static constexpr int max_run = 16;
    uint16_t run_byte() const {
        return static_cast<uint16_t>(static_cast<uint16_t>(value_) * 16u + (length_ - 1u));
    }

    int16_t value_ = 0;
    int length_ = 0;  // 0: no run open
};
