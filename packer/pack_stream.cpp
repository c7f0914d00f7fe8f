#include "pack_stream.h"

#include "nibble_rle.h"
#include "platform/channels.h"

void open_output(Channels& channels, const std::string& name, int channel) {
    // The file keeps its real name (and case) when it is replaced.
    const std::string real_name = resolve_file_name(name);
    channels.open_file(real_name, channel);
    if (channels.file_length(channel) == 0) return;
    // Deleting would get round a file that may not be written: writing its first byte back
    // fails on such a file, as writing the stream would.
    channels.write_byte(channel, 1, channels.read_byte(channel, 1));
    channels.close_file(channel);
    channels.delete_file(real_name);
    channels.open_file(real_name, channel);
}

void pack_words(Channels& channels, int in, int out, WordValue rule, int32_t max_values) {
    NibbleRunEncoder encoder;
    for (int32_t count = 0; count < max_values; ++count) {
        int16_t value = channels.read_word(in);
        if (channels.at_end(in)) break;  // a short read: its value is not used
        if (rule == WordValue::low_nibble) value &= 15;
        if (const auto run = encoder.push(value)) channels.write_byte(out, *run);
    }
    if (const auto run = encoder.finish()) channels.write_byte(out, *run);
}
