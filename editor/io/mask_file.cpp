/*
 * Loads and saves the mask editor's 16 x 16 grid as the sixteen row words of mask.g<slot>.
 */
#include "mask_file.h"

#include <vector>

#include "output_paths.h"
#include "slot_file.h"

void load_mask(Channels& files, const OutputPaths& paths, char slot, QuarterValues& grid) {
    const std::vector<Word> rows =
        read_slot_words(files, paths.slot_path(OutputFile::mask_g, slot), 16);
    for (int r = 0; r < 16; ++r)
        for (int c = 1; c <= 16; ++c) grid[16 * r + c] = (rows[r] >> (c - 1)) & 1;
}

void save_mask(Channels& files, const OutputPaths& paths, char slot, const QuarterValues& grid) {
    std::vector<uint8_t> bytes;
    for (int r = 0; r < 16; ++r) {
        int word = 0;
        for (int c = 1; c <= 16; ++c)
            if (grid[16 * r + c] != 0) word |= 1 << (c - 1);
        append_word(bytes, word);
    }
    write_over_start(files, paths.slot_path(OutputFile::mask_g, slot), bytes);
}
