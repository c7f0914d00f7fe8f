// walk.g, no header: byte (v-1) x 32 + (w-1) is walk cell (w, v), each 0..255;
// 1024 bytes for 32 rows, 512 for the first 16.
#include "walk_file.h"

#include "editor/model/workspace.h"
#include "output_paths.h"
#include "platform/channels.h"

namespace {
constexpr int channel = 2;
constexpr int walk_side = 32;
}  // namespace

void load_walk(Workspace& ws, Channels& files, const OutputPaths& paths) {
    files.open_file(paths.path(OutputFile::walk_g), channel);
    for (int v = 1; v <= walk_side; ++v)
        for (int w = 1; w <= walk_side; ++w)
            ws.WalkMap[w][v] = static_cast<Word>(files.read_byte(channel));
    files.close_file(channel);
}

void save_walk(const Workspace& ws, Channels& files, const OutputPaths& paths, int rows) {
    files.open_rewrite(paths.path(OutputFile::walk_g), channel);
    for (int v = 1; v <= rows; ++v)
        for (int w = 1; w <= walk_side; ++w) files.write_byte(channel, ws.WalkMap[w][v]);
    files.close_file(channel);
}
