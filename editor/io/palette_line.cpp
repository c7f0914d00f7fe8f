// pal.l, 32 bytes: 16 little-endian words, word k for colour k of one bank;
// bits 0-2 blue, 3-5 red, 6-8 green, 9-15 zero.
#include "palette_line.h"

#include "editor/model/workspace.h"
#include "output_paths.h"
#include "platform/channels.h"

namespace {
constexpr int save_channel = 2;
constexpr int load_channel = 3;
}  // namespace

void save_palette_line(const Workspace& ws, Channels& files, const OutputPaths& paths, int bank) {
    files.open_rewrite(paths.path(OutputFile::pal_l), save_channel);
    for (int k = 0; k < 16; ++k) files.write_word(save_channel, colour_word(ws, 16 * bank + k));
    files.close_file(save_channel);
}

void load_palette_line(Workspace& ws, Channels& files, const OutputPaths& paths, int bank) {
    files.open_file(paths.path(OutputFile::pal_l), load_channel);
    for (int k = 0; k < 16; ++k)
        set_from_colour_word(ws, 16 * bank + k, files.read_word(load_channel));
    files.close_file(load_channel);
}
