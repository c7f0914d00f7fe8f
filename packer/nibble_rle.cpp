#include "nibble_rle.h"

std::optional<uint16_t> NibbleRunEncoder::finish() {
    if (length_ == 0) return std::nullopt;
    const uint16_t last = run_byte();
    length_ = 0;
    return last;
}
