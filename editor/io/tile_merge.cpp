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
constexpr size_t tile_bytes = 128;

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

// The pixels of one tile from its 128 bytes.
void tile_from_bytes(const uint8_t* bytes, std::array<Word, 65>& tile) {
    for (int k = 1; k <= 64; ++k) tile[k] = Word(bytes[2 * k - 2] | bytes[2 * k - 1] << 8);
}

// Reads the next whole cut tile from gblocks.tmp, open on channel `gblocks`; false at its end.
bool read_cut_tile(Channels& files, int gblocks, Pixels& tile) {
    read_tile(files, gblocks, tile);
    return !files.at_end(gblocks);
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
void take_first_tile(Workspace& ws, Channels& files, int gblocks, TileIndex& index) {
    read_tile(files, gblocks, ws.TileBank[1]);
    ws.TileCount = 1;
    index.add(ws.TileBank[1], 1);
}

}  // namespace

void read_tile(Channels& files, int channel, std::array<Word, 65>& tile) {
    std::array<uint8_t, tile_bytes> bytes;
    files.read_bytes(channel, bytes);
    tile_from_bytes(bytes.data(), tile);
}

void load_tile_bank(Workspace& ws, std::span<const uint8_t> bytes, int32_t length) {
    const int whole = int(std::min<int32_t>(length / int32_t(tile_bytes), Workspace::max_tile));
    // The tile after the whole ones takes what is left of the file, and zeros.
    for (int n = 1; n <= std::min(whole + 1, Workspace::max_tile); ++n)
        tile_from_bytes(bytes.data() + size_t(n - 1) * tile_bytes, ws.TileBank[n]);
    ws.TileCount = Word(whole);
}

int merge_cut_tiles(Workspace& ws, Channels& files, const OutputPaths& paths, MergeStart start) {
    TileIndex index;
    if (start == MergeStart::saved_tiles) {
        std::vector<uint8_t> bytes(tile_bank_bytes);
        const int32_t length = files.read_file(paths.path(OutputFile::blocks_g), bytes);
        load_tile_bank(ws, bytes, length);
        for (int n = 1; n <= ws.TileCount; ++n) index.add(ws.TileBank[n], n);
    }
    // gblocks.tmp is read while gmap.tmp is open.
    const int gblocks = files.free_channel();
    files.open_file(paths.path(OutputFile::gblocks_tmp), gblocks);
    const int gmap = files.free_channel();
    files.open_emptied(paths.path(OutputFile::gmap_tmp), gmap);
    std::vector<Word> numbers;  // of the cut tiles, for gmap.tmp
    if (start == MergeStart::empty) {
        take_first_tile(ws, files, gblocks, index);
        numbers.push_back(1);
    }
    int dropped = 0;
    Pixels cut{};
    while (int(numbers.size()) < max_cut_tiles && read_cut_tile(files, gblocks, cut))
        numbers.push_back(Word(place_tile(ws, index, cut, dropped)));
    files.write_words(gmap, numbers);
    files.close_file(gblocks);
    files.close_file(gmap);
    return dropped;
}

void build_map(Workspace& ws, Channels& files, const OutputPaths& paths) {
    const int64_t rows =
        std::min<int64_t>(eighths_half_even(ws.PictureHeight), Workspace::map_rows);
    const int64_t columns =
        std::min<int64_t>(eighths_half_even(ws.PictureWidth), Workspace::map_columns);
    std::vector<Word> numbers(size_t(std::max<int64_t>(rows * columns, 0)));
    files.read_file(paths.path(OutputFile::gmap_tmp), numbers);
    for (int64_t y = 1; y <= rows; ++y)
        for (int64_t x = 1; x <= columns; ++x)
            ws.TileMap[x][y] = numbers[size_t((y - 1) * columns + x - 1)];
}
