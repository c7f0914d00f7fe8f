// nibpack: asks for an input and an output file name and packs the input's 16-bit words
// into nibble runs. Words are packed whole, so a word outside 0..15 (mod 4096) ends the
// program with "Illegal function call" once its run is written.
#include "pack_stream.h"
#include "platform/channels.h"
#include "platform/failure.h"
#include "platform/options.h"
#include "platform/program.h"
#include "platform/terminal_console.h"

namespace {

void pack_one_file(Console& console, Channels& channels) {
    console.print_text("infile: ", false);
    const std::string input = console.input_text();
    console.print_text("outfile:", false);
    const std::string output = console.input_text();

    const int input_channel = channels.free_channel();
    channels.open_file(input, input_channel);
    const int output_channel = channels.free_channel();
    open_output(channels, output, output_channel);
    pack_words(channels, input_channel, output_channel, WordValue::whole, every_value);
    channels.close_file(input_channel);
    channels.close_file(output_channel);
    end_program();
}

constexpr ProgramUsage usage{"nibpack", R"(Usage: nibpack [OPTION]
Ask for an input file of 16-bit words 0..15 and an output file name, and pack the words
into one-byte nibble runs (value * 16 + run length - 1).

Options:
  -h, --help      show this help and end
      --version   show the version and end

Exit status: 0 normal end, 2 error report or unknown option. See nibpack(1).
)",
                             false};

}  // namespace

int main(int argc, char** argv) {
    ProgramOptions options;
    if (std::optional<int> status = read_options(argc, argv, usage, options)) return *status;
    TerminalConsole console;
    Channels channels;
    return run_program("NIBPACK", console, channels, [&] { pack_one_file(console, channels); });
}
