// nibmult: packs every file pair listed in nibpack.ini into nibble runs, each value reduced
// to its low 4 bits. "TRUNC" before a pair packs at most its first 256 values (one 16 x 16
// sprite quarter); "end" stops.
#include "listed_pairs.h"
#include "platform/channels.h"
#include "platform/program.h"
#include "platform/terminal_console.h"

int main() {
    TerminalConsole console;
    Channels channels;
    return run_program("NIBMULT", console, channels, [&] { pack_listed_pairs(channels); });
}
