#include "map_export.h"

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "editor/model/tile_number.h"
#include "editor/model/workspace.h"
#include "output_paths.h"
#include "platform/channels.h"
#include "platform/failure.h"

namespace {

constexpr int block_columns = 32;
constexpr int max_block = 255;  // block numbers are bytes

// Cell k (1..4) of a block: top-left, top-right, bottom-left, bottom-right.
constexpr int cell_dx[5] = {0, 1, 2, 1, 2};
constexpr int cell_dy[5] = {0, 1, 1, 2, 2};

int pixel1(const Workspace& ws, int t) { return ws.TileBank[t][1]; }

// A 2 x 2 block: characters of cells 1..4 in 1..4, their palettes in 5..8 (0 unused).
using Block = std::array<Word, 9>;
constexpr Block empty_block{0, 256, 256, 256, 256, 0, 0, 0, 0};
// Blocks 0..count of the export, block 0 the empty one.
using BlockTable = std::array<Block, max_block + 1>;

Block block_at(const Workspace& ws, int bx, int by) {
    Block block{};
    for (int k = 1; k <= 4; ++k) {
        const int t = tile_or_blank(ws.TileMap[2 * bx + cell_dx[k]][2 * by + cell_dy[k]]);
        const bool blank = t == 0;
        block[k] = Word(blank ? 256 : t + 511);
        block[k + 4] = Word(blank ? 0 : (pixel1(ws, t) >> 4) + 3);
    }
    return block;
}

// The number of the first equal block among 0..count, or -1.
int find_block(const BlockTable& table, int count, const Block& block) {
    for (int b = 0; b <= count; ++b)
        if (table[b] == block) return b;
    return -1;
}

// The distinct blocks of the first block_rows rows other than the empty block, counted
// whole (the export itself stops at the first block past 255).
int count_distinct_blocks(const Workspace& ws, int block_rows) {
    std::set<Block> blocks;
    for (int by = 0; by < block_rows; ++by) {
        for (int bx = 0; bx < block_columns; ++bx) {
            const Block block = block_at(ws, bx, by);
            if (block != empty_block) blocks.insert(block);
        }
    }
    return int(blocks.size());
}

[[noreturn]] void fail_too_many_blocks(const Workspace& ws, int block_rows) {
    const std::string name(output_name(OutputFile::map_t));
    fail("Illegal function call", "export " + name,
         name + ": " + std::to_string(count_distinct_blocks(ws, block_rows)) +
             " distinct 2 x 2 blocks; the format holds at most " + std::to_string(max_block));
}

// A map cell word: the character in bits 0..11, the palette in bits 12..15.
Word cell_word(int character, int palette) { return Word((character + 4096 * palette) & 0xFFFF); }

}  // namespace

void export_map(const Workspace& ws, Channels& files, const OutputPaths& paths, int block_rows) {
    // The whole export is found before map.t is touched, so a failure leaves it as it was.
    BlockTable table;
    table[0] = empty_block;
    int count = 0;
    std::vector<uint8_t> numbers;
    for (int by = 0; by < block_rows; ++by) {
        for (int bx = 0; bx < block_columns; ++bx) {
            const Block block = block_at(ws, bx, by);
            int b = find_block(table, count, block);
            if (b < 0) {
                if (count == max_block) fail_too_many_blocks(ws, block_rows);
                b = ++count;
                table[b] = block;
            }
            numbers.push_back(uint8_t(b));
        }
    }
    // The cell words follow the block numbers, little-endian.
    std::vector<uint8_t> map_t = std::move(numbers);
    for (int b = 0; b <= count; ++b) {
        for (int k = 1; k <= 4; ++k) {
            const Word cell = cell_word(table[b][k], table[b][k + 4]);
            map_t.push_back(uint8_t(cell));
            map_t.push_back(uint8_t(uint16_t(cell) >> 8));
        }
    }
    files.replace_file(paths.path(OutputFile::map_t), map_t);
}

void export_raw_map(const Workspace& ws, Channels& files, const OutputPaths& paths) {
    std::vector<Word> cells;
    for (int y = 1; y <= 64; ++y) {
        for (int x = 1; x <= 64; ++x) {
            const int t = tile_or_blank(ws.TileMap[x][y]);
            cells.push_back(cell_word(t + 255, (pixel1(ws, t) >> 4) & 15));
        }
    }
    files.replace_file(paths.path(OutputFile::rawmap_t), cells);
}
