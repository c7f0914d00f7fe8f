#include "mask_file.h"

#include <vector>

#include "slot_file.h"

namespace {

constexpr std::string_view mask_base = "mask.g";

}  // namespace

void load_mask(Channels& files, char slot, QuarterValues& grid) {
    const std::vector<Word> rows = read_slot_words(files, slot_file_name(mask_base, slot), 16);
    for (int r = 0; r < 16; ++r)
        for (int c = 1; c <= 16; ++c) grid[16 * r + c] = (rows[r] >> (c - 1)) & 1;
}

void save_mask(Channels& files, char slot, const QuarterValues& grid) {
    std::vector<uint8_t> bytes;
    for (int r = 0; r < 16; ++r) {
        int word = 0;
        for (int c = 1; c <= 16; ++c)
            if (grid[16 * r + c] != 0) word |= 1 << (c - 1);
        append_word(bytes, word);
    }
    write_over_start(files, slot_file_name(mask_base, slot), bytes);
}
