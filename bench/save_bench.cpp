// Saves while editing, in a temporary folder: the snapshot "c" (g.pcx, 263,041 bytes written
// as 512 rows) and a save of map.g, each with and without the flush of a durable save
// (fdatasync before the new file takes the old one's place, the folder after). Prints the
// median and best of many runs; the goal for the snapshot is under 1 ms without the flush.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "editor/io/pcx_snapshot.h"
#include "editor/io/working_files.h"
#include "editor/model/workspace.h"
#include "platform/channels.h"

namespace {

void measure(const char* name, int runs, const std::function<void()>& save) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        save();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-26s median %7.3f ms   best %7.3f ms\n", name, ms[ms.size() / 2], ms.front());
}

}  // namespace

int main() {
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::current_path() / ("mosaiko-save-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::current_path(folder);
    auto ws = std::make_unique<Workspace>();
    for (int t = 0; t <= Workspace::max_tile; ++t)
        for (int k = 1; k <= 64; ++k) ws->TileBank[t][k] = Word((t * 3 + k) % 256);
    for (int x = 1; x <= Workspace::map_columns; ++x)
        for (int y = 1; y <= Workspace::map_rows; ++y) ws->TileMap[x][y] = Word((x * y) % 512);
    Channels files;
    const OutputPaths paths;  // the folder just entered
    measure("snapshot c", 200, [&] { write_snapshot(*ws, files, paths); });
    measure("save map.g", 200, [&] { save_map(*ws, files, paths); });
    files.set_durable(true);
    measure("snapshot c, durable", 20, [&] { write_snapshot(*ws, files, paths); });
    measure("save map.g, durable", 20, [&] { save_map(*ws, files, paths); });
    fs::current_path(folder.parent_path());
    fs::remove_all(folder);
    std::printf("goal for the snapshot: under 1 ms (without the flush)\n");
}
