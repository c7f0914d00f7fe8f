// pal.l, 32 bytes: 16 little-endian words, word k for colour k of one bank;
// bits 0-2 blue, 3-5 red, 6-8 green, 9-15 zero.
#include "palette_line.h"

#include <array>

#include "editor/model/workspace.h"
#include "output_paths.h"
#include "platform/channels.h"

namespace {
constexpr int line_words = 16;
}  // namespace

void save_palette_line(const Workspace& ws, Channels& files, const OutputPaths& paths, int bank) {
    std::array<Word, line_words> words;
    for (int k = 0; k < line_words; ++k) words[k] = Word(colour_word(ws, 16 * bank + k));
    files.rewrite_file(paths.path(OutputFile::pal_l), words);
}

void load_palette_line(Workspace& ws, Channels& files, const OutputPaths& paths, int bank) {
    std::array<Word, line_words> words;
    files.read_file(paths.path(OutputFile::pal_l), words);
    for (int k = 0; k < line_words; ++k) set_from_colour_word(ws, 16 * bank + k, words[k]);
}
