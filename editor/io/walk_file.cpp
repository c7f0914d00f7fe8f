// walk.g, no header: byte (v-1) x 32 + (w-1) is walk cell (w, v), each 0..255;
// 1024 bytes for 32 rows, 512 for the first 16.
#include "walk_file.h"

#include <array>
#include <cstdint>
#include <vector>

#include "editor/model/workspace.h"
#include "output_paths.h"
#include "platform/channels.h"

namespace {
constexpr int walk_side = 32;
}  // namespace

void load_walk(Workspace& ws, Channels& files, const OutputPaths& paths) {
    std::array<uint8_t, walk_side * walk_side> bytes;
    files.read_file(paths.path(OutputFile::walk_g), bytes);
    for (int v = 1; v <= walk_side; ++v)
        for (int w = 1; w <= walk_side; ++w)
            ws.WalkMap[w][v] = static_cast<Word>(bytes[size_t((v - 1) * walk_side + w - 1)]);
}

// Walk cells are bytes: read from walk.g, changed only in bits 0..6.
void save_walk(const Workspace& ws, Channels& files, const OutputPaths& paths, int rows) {
    std::vector<uint8_t> bytes;
    for (int v = 1; v <= rows; ++v)
        for (int w = 1; w <= walk_side; ++w)
            bytes.push_back(static_cast<uint8_t>(ws.WalkMap[w][v]));
    files.rewrite_file(paths.path(OutputFile::walk_g), bytes);
}
