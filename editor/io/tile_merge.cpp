#include "tile_merge.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "editor/model/rounding.h"
#include "output_paths.h"
#include "platform/channels.h"

namespace {

constexpr int max_cut_tiles = Workspace::map_rows * Workspace::map_columns;
constexpr int gblocks_channel = 1;
constexpr int gmap_channel = 2;
constexpr int blocks_channel = 1;

using Pixels = std::array<Word, 65>;  // [pixel 1..64]

// The 64 pixels of a tile as a hashable key.
struct TileKey {
    std::array<Word, 64> pixels;
    explicit TileKey(const Pixels& tile) {
        std::copy(tile.begin() + 1, tile.end(), pixels.begin());
    }
    bool operator==(const TileKey&) const = default;
};

// Eight bytes at a time, each mixed by a multiply: a few instructions a tile where a byte-wise
// hash of its 128 bytes took ten times as many.
struct TileKeyHash {
    size_t operator()(const TileKey& key) const {
        uint64_t hash = 0;
        for (size_t i = 0; i < sizeof key.pixels; i += 8) {
            uint64_t eight;
            std::memcpy(&eight, reinterpret_cast<const char*>(key.pixels.data()) + i, 8);
            hash = (hash ^ eight) * 0x9E3779B97F4A7C15u;
            hash ^= hash >> 32;
        }
        return size_t(hash);
    }
};

// Lowest bank number of each distinct tile content; gives the linear scan's answer because
// tiles are added in increasing number and an existing content is never renumbered.
class TileIndex {
public:
    void add(const Pixels& tile, int number) { first_.emplace(TileKey(tile), number); }
    // 0 when no bank tile is equal.
    int find(const Pixels& tile) const {
        auto it = first_.find(TileKey(tile));
        return it == first_.end() ? 0 : it->second;
    }

private:
    std::unordered_map<TileKey, int, TileKeyHash> first_;
};

// Reads the next whole cut tile; false at the end of gblocks.tmp.
bool read_cut_tile(Channels& files, Pixels& tile) {
    read_tile(files, gblocks_channel, tile);
    return !files.at_end(gblocks_channel);
}

// The bank number for the tile: an equal tile, else a new one, else 0 when the bank is full.
int place_tile(Workspace& ws, TileIndex& index, const Pixels& tile, int& dropped) {
    if (int equal = index.find(tile)) return equal;
    if (ws.TileCount >= Workspace::max_tile) {
        ++dropped;
        return 0;
    }
    ++ws.TileCount;
    ws.TileBank[ws.TileCount] = tile;
    index.add(tile, ws.TileCount);
    return ws.TileCount;
}

// The empty start: the first cut tile is tile 1 whatever it holds, even a short read.
void take_first_tile(Workspace& ws, Channels& files, TileIndex& index) {
    read_tile(files, gblocks_channel, ws.TileBank[1]);
    ws.TileCount = 1;
    index.add(ws.TileBank[1], 1);
}

}  // namespace

void read_tile(Channels& files, int channel, std::array<Word, 65>& tile) {
    std::array<uint8_t, 128> bytes;
    files.read_bytes(channel, bytes);
    for (int k = 1; k <= 64; ++k) tile[k] = Word(bytes[2 * k - 2] | bytes[2 * k - 1] << 8);
}

void load_tile_bank(Workspace& ws, Channels& files, int channel) {
    for (int n = 1; n <= Workspace::max_tile; ++n) {
        read_tile(files, channel, ws.TileBank[n]);
        if (files.at_end(channel)) {
            ws.TileCount = Word(n - 1);
            return;
        }
    }
    ws.TileCount = Workspace::max_tile;
}

int merge_cut_tiles(Workspace& ws, Channels& files, const OutputPaths& paths, MergeStart start) {
    TileIndex index;
    if (start == MergeStart::saved_tiles) {
        files.open_file(paths.path(OutputFile::blocks_g), blocks_channel);
        load_tile_bank(ws, files, blocks_channel);
        files.close_file(blocks_channel);
        for (int n = 1; n <= ws.TileCount; ++n) index.add(ws.TileBank[n], n);
    }
    files.open_file(paths.path(OutputFile::gblocks_tmp), gblocks_channel);
    files.open_emptied(paths.path(OutputFile::gmap_tmp), gmap_channel);
    std::vector<Word> numbers;  // of the cut tiles, for gmap.tmp
    if (start == MergeStart::empty) {
        take_first_tile(ws, files, index);
        numbers.push_back(1);
    }
    int dropped = 0;
    Pixels cut{};
    while (int(numbers.size()) < max_cut_tiles && read_cut_tile(files, cut))
        numbers.push_back(Word(place_tile(ws, index, cut, dropped)));
    files.write_words(gmap_channel, numbers);
    files.close_file(gblocks_channel);
    files.close_file(gmap_channel);
    return dropped;
}

void build_map(Workspace& ws, Channels& files, const OutputPaths& paths) {
    const int64_t rows =
        std::min<int64_t>(eighths_half_even(ws.PictureHeight), Workspace::map_rows);
    const int64_t columns =
        std::min<int64_t>(eighths_half_even(ws.PictureWidth), Workspace::map_columns);
    std::vector<Word> numbers(size_t(std::max<int64_t>(rows * columns, 0)));
    files.open_file(paths.path(OutputFile::gmap_tmp), gmap_channel);
    files.read_words(gmap_channel, numbers);
    files.close_file(gmap_channel);
    for (int64_t y = 1; y <= rows; ++y)
        for (int64_t x = 1; x <= columns; ++x)
            ws.TileMap[x][y] = numbers[size_t((y - 1) * columns + x - 1)];
}
