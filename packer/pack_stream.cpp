#include "pack_stream.h"

#include <algorithm>
#include <vector>

#include "nibble_rle.h"
#include "platform/channels.h"

namespace {

// Words read and encoded at a time: 64 KiB, so that the channel reads a large input straight
// into the buffer.
constexpr int32_t words_per_block = 32768;

uint16_t value_mask(WordValue rule) { return rule == WordValue::low_nibble ? 0x000F : 0xFFFF; }

// Writes the encoder's bytes; a run byte above 255 then fails in write_byte, after them.
void write_runs(Channels& channels, int out, std::span<const uint8_t> bytes,
                std::optional<uint16_t> invalid) {
    channels.write_bytes(out, bytes);
    if (invalid) channels.write_byte(out, *invalid);
}

}  // namespace

void open_output(Channels& channels, const std::string& name, int channel) {
    channels.open_emptied(name, channel);
}

// Reading ahead in blocks reads what word-by-word reading would: the output never shares the
// input's file, since open_output refuses a file open on another channel.
void pack_words(Channels& channels, int in, int out, WordValue rule, int32_t max_values) {
    NibbleRunEncoder encoder;
    std::vector<uint8_t> words(size_t(words_per_block) * 2);
    std::vector<uint8_t> runs(words_per_block);
    for (int32_t left = max_values; left > 0;) {
        const size_t wanted = size_t(std::min(left, words_per_block)) * 2;
        const size_t read = channels.read_bytes(in, std::span(words.data(), wanted));
        // A short read's last, incomplete word is not used.
        const auto pushed = encoder.push_words(std::span(words.data(), read & ~size_t(1)),
                                               value_mask(rule), runs.data());
        write_runs(channels, out, std::span(runs.data(), pushed.count), pushed.invalid);
        if (read < wanted) break;
        left -= int32_t(wanted / 2);
    }
    const std::optional<uint16_t> last = encoder.finish();
    if (last) channels.write_byte(out, *last);
}
