// mosaiko: the tile and map editor. A batch keyword converts a picture without any display;
// otherwise the editor runs in a window or headless (see README).
#include <memory>

#include "platform/backend.h"
#include "platform/channels.h"
#include "platform/command_tail.h"
#include "platform/program.h"
#include "platform/screen.h"
#include "platform/terminal_console.h"
#include "startup.h"
#include "workspace.h"

int main(int argc, char** argv) {
    const std::string tail = command_tail(argc, argv);
    auto ws = std::make_unique<Workspace>();
    Channels files;
    TerminalConsole terminal;
    const std::optional<Keyword> keyword = read_keyword(tail);

    if (keyword && keyword->batch_mode != 0) {
        Devices devices{terminal, files};
        return run_program("MOSAIKO", terminal, files,
                           [&] { start_batch(*ws, *keyword, devices); });
    }

    std::unique_ptr<Backend> backend;
    if (int status = run_program("MOSAIKO", terminal, files, [&] { backend = make_backend(); }))
        return status;
    Screen screen(*backend);
    return run_program(
        "MOSAIKO", screen, files, [&] { start_interactive(*ws, keyword, screen, files); },
        [&] { screen.finish(); });
}
