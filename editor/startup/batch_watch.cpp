#include "batch_watch.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>

#include "platform/channels.h"
#include "platform/file_watch.h"
#include "platform/output_folder.h"
#include "platform/program.h"
#include "platform/terminal_console.h"

namespace {

// The terminal, where nobody is asked to hit a key after an error report: the next
// conversion, not the end of the program, follows it.
class WatchConsole : public TerminalConsole {
public:
    bool interactive() const override { return false; }
};

// The picture, and for BATCH5 blocks.g, which the conversion reads and then rewrites.
std::vector<WatchedFile> batch_inputs(const Keyword& keyword, const OutputPaths& paths) {
    std::vector<WatchedFile> inputs{{keyword.file_name}};
    if (keyword.path == ImportPath::pcx_seeded)
        inputs.push_back({paths.path(OutputFile::blocks_g), true});
    return inputs;
}

// The line of one conversion that ended with status, at the local time now.
std::string conversion_line(const std::string& picture, int tiles, int status) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char time[16];
    std::strftime(time, sizeof time, "%H:%M:%S", &local);
    const std::string outcome = status == 0   ? std::to_string(tiles) + " tiles, ok"
                                : status == 1 ? "refused"
                                              : "failed";
    return std::string(time) + " " + picture + ": " + outcome;
}

}  // namespace

int watch_batch(const Keyword& keyword, const OutputPaths& paths, const Conversion& convert) {
    WatchConsole console;
    std::optional<FileWatch> watch;
    Channels none;  // the watch opens no channel; run_program wants them for its report
    if (int status = run_program("MOSAIKO", console, none, [&] {
            create_output_folder(paths.folder);  // BATCH5's blocks.g is watched in it
            watch.emplace(batch_inputs(keyword, paths));
        }))
        return status;
    do {
        auto ws = std::make_unique<Workspace>();
        watch->note_inputs();
        const int status = convert(*ws, console);
        watch->note_outputs();
        std::printf("%s\n", conversion_line(keyword.file_name, ws->TileCount, status).c_str());
        std::fflush(stdout);  // whoever reads the lines waits on them
    } while (watch->wait_for_change());
    return 0;
}
