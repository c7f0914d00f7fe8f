// nibmult: packs every file pair listed in nibpack.ini into nibble runs, each value reduced
// to its low 4 bits. "TRUNC" before a pair packs at most its first 256 values (one 16 x 16
// sprite quarter); "end" stops.
#include "listed_pairs.h"
#include "platform/channels.h"
#include "platform/options.h"
#include "platform/program.h"
#include "platform/terminal_console.h"

namespace {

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
