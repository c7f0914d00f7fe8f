// Asks for a name and a number on the packers' console and prints them back.
#include "platform/channels.h"
#include "platform/program.h"
#include "platform/terminal_console.h"

int main() {
    TerminalConsole console;
    Channels files;
    return run_program("NIBPACK", console, files, [&] {
        console.print_text("Name", false);
        std::string name = console.input_text();
        console.print_text("Count", false);
        int16_t count = console.input_number();
        console.print_text("[" + name + "]", false);
        console.print_number(count, true);
    });
}
