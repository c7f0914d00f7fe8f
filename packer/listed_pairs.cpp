// Keywords match exactly: "trunc" and "END" are file names.
#include "listed_pairs.h"

#include "list_file.h"
#include "pack_stream.h"
#include "platform/channels.h"
#include "platform/failure.h"

namespace {

constexpr int32_t sprite_quarter_values = 256;
const std::string list_name = "nibpack.ini";

// Returns the channel of the list, which stays open while the pairs are packed. A missing
// list is not created; a folder or FIFO of that name is refused by the open.
int open_list(Channels& channels) {
    const int list_channel = channels.free_channel();
    if (!channels.open_existing(list_name, list_channel))
        fail("File not found", "open " + list_name, list_name + ": No such file or directory");
    return list_channel;
}

void pack_pair(Channels& channels, const std::string& input, const std::string& output,
               int32_t max_values) {
    const int input_channel = channels.free_channel();
    channels.open_file(input, input_channel);
    const int output_channel = channels.free_channel();
    open_output(channels, output, output_channel);
    pack_words(channels, input_channel, output_channel, WordValue::low_nibble, max_values);
    channels.close_file(input_channel);
    channels.close_file(output_channel);
}

}  // namespace

void pack_listed_pairs(Channels& channels) {
    const int list_channel = open_list(channels);
    ListFile list(channels, list_channel);
    for (;;) {
        int32_t max_values = every_value;
        std::string input = list.next_item();
        // The item after "TRUNC" is never a keyword, not even a second "TRUNC".
        if (input == "TRUNC") {
            input = list.next_item();
            max_values = sprite_quarter_values;
        }
        if (input == "end") break;
        const std::string output = list.next_item();
        pack_pair(channels, input, output, max_values);
    }
    channels.close_file(list_channel);
    end_program();
}
