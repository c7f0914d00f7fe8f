// nibmult: packs every file pair listed in nibpack.ini into nibble runs, each value reduced
// to its low 4 bits. "TRUNC" before a pair packs at most its first 256 values (one 16 x 16
// sprite quarter); "end" stops. Keywords match exactly: "trunc" and "END" are file names.
#include "list_file.h"
#include "pack_stream.h"
#include "platform/channels.h"
#include "platform/failure.h"
#include "platform/options.h"
#include "platform/program.h"
#include "platform/terminal_console.h"

namespace {

constexpr int input_channel = 1;
constexpr int output_channel = 2;
constexpr int list_channel = 3;
constexpr int32_t sprite_quarter_values = 256;
const std::string list_name = "nibpack.ini";

// A missing list is not created; a folder or FIFO of that name is refused by the open.
void open_list(Channels& channels) {
    if (!channels.open_existing(list_name, list_channel))
        fail("File not found", "open " + list_name, list_name + ": No such file or directory");
}

void pack_pair(Channels& channels, const std::string& input, const std::string& output,
               int32_t max_values) {
    channels.open_file(input, input_channel);
    open_output(channels, output, output_channel);
    pack_words(channels, input_channel, output_channel, WordValue::low_nibble, max_values);
    channels.close_file(input_channel);
    channels.close_file(output_channel);
}

void pack_listed_pairs(Channels& channels) {
    open_list(channels);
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

constexpr ProgramUsage usage{"nibmult", R"(Usage: nibmult [OPTION]
Pack every file pair listed in nibpack.ini (in the current folder) into one-byte nibble
runs; "TRUNC" before a pair packs only its first 256 values, "end" stops the list.

Options:
  -h, --help      show this help and end
      --version   show the version and end

Exit status: 0 normal end, 2 error report or unknown option. See nibmult(1).
)",
                             false};

}  // namespace

int main(int argc, char** argv) {
    ProgramOptions options;
    if (std::optional<int> status = read_options(argc, argv, usage, options)) return *status;
    TerminalConsole console;
    Channels channels;
    return run_program("NIBMULT", console, channels, [&] { pack_listed_pairs(channels); });
}
