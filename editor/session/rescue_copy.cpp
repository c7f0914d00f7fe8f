/*
 * When the session ends, this checks whether the map, tiles, palette or walk map differ from their
 * saved copies. If so, it writes all four files into a new time-stamped folder under the user's
 * state directory and names the folder on standard error. The files go out through their own
 * Channels and OutputPaths built from that folder. Filesystem errors and Failures are caught and
 * reduced to a one-line report.
 */
#include "rescue_copy.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "editor/io/output_paths.h"
#include "editor/io/walk_file.h"
#include "editor/io/working_files.h"
#include "editor/model/workspace.h"
#include "platform/channels.h"
#include "platform/error_line.h"
#include "platform/failure.h"
#include "saved_copies.h"

namespace fs = std::filesystem;

namespace {

// $XDG_STATE_HOME/mosaiko/rescue, or ~/.local/state/mosaiko/rescue; a relative
// XDG_STATE_HOME is ignored, as the XDG rules ask.
std::optional<fs::path> rescue_root() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // Only an absolute XDG_STATE_HOME is used; otherwise the path falls back to HOME.
    if (state && fs::path(state).is_absolute()) return fs::path(state) / "mosaiko" / "rescue";
    const char* home = std::getenv("HOME");
    // An empty HOME is treated like an unset one.
    if (!home || !*home) return std::nullopt;
    return fs::path(home) / ".local" / "state" / "mosaiko" / "rescue";
}

// Local date and time as 2026-12-31T23-59-58.
std::string now_stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills local instead of handing back a shared static buffer.
    localtime_r(&now, &local);
    // 32 bytes hold the 19-character stamp and its terminator.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H-%M-%S", &local);
    return stamp;
}

// A folder that did not exist before: the stamp, or the stamp with -2, -3, ...
fs::path new_folder(const fs::path& root) {
    // This creates root and any missing parents, and throws filesystem_error on failure, which
    // write_rescue_copy catches.
    fs::create_directories(root);
    const std::string stamp = now_stamp();
    for (int n = 1;; ++n) {
        const fs::path folder = root / (n == 1 ? stamp : stamp + "-" + std::to_string(n));
        // create_directory returns false when the folder already exists, so two rescues within the
        // same second go to stamp and stamp-2 rather than sharing a folder.
        if (fs::create_directory(folder)) return folder;
    }
}

void write_files(const Workspace& ws, const OutputPaths& paths) {
    Channels files;
    save_map(ws, files, paths);
    save_tiles(ws, files, paths);
    save_palette(ws, files, paths);
    // The walk map is written with 32, as "h" writes it.
    save_walk(ws, files, paths, 32);
}

bool worth_rescuing(const Workspace& ws, const SavedCopies& saved) {
    for (SavedCopies::Kind kind :
         {SavedCopies::map, SavedCopies::tiles, SavedCopies::palette, SavedCopies::walk_map})
        if (saved.unsaved(kind, ws)) return true;
    return false;
}

void cannot_rescue(const std::string& reason) {
    print_error_line("mosaiko: cannot write the rescue copy of the unsaved edits: " + reason);
}

}  // namespace

void write_rescue_copy(const Workspace& ws, const SavedCopies& saved) {
    if (!worth_rescuing(ws, saved)) return;
    const std::optional<fs::path> root = rescue_root();
    // Returns after only reporting; nothing is thrown.
    if (!root) return cannot_rescue("neither XDG_STATE_HOME nor HOME is set");
    try {
        const fs::path folder = new_folder(*root);
        write_files(ws, OutputPaths{folder.string()});
        print_error_line("mosaiko: unsaved edits rescued in " + folder.string());
    } catch (const fs::filesystem_error& error) {
        // path1 names the path the failing filesystem call was given.
        cannot_rescue(error.path1().string() + ": " + error.code().message());
    } catch (const Failure& failure) {
        // The detail, which carries the file and the reason, is preferred over the message.
        cannot_rescue(failure.detail.empty() ? failure.message : failure.detail);
    }
}
