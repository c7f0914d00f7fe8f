#include "tile_merge.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "picture_tiles.h"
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

struct TileKeyHash {
    size_t operator()(const TileKey& key) const {
        return std::hash<std::string_view>{}(
            std::string_view(reinterpret_cast<const char*>(key.pixels.data()), sizeof key.pixels));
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

// Reads the next whole cut tile into TileBuffer; false at the end of gblocks.tmp.
bool read_cut_tile(Workspace& ws, Channels& files) {
    read_tile(files, gblocks_channel, ws.TileBuffer);
    return !files.at_end(gblocks_channel);
}

// The bank number for TileBuffer: an equal tile, else a new one, else 0 when the bank is full.
int place_tile(Workspace& ws, TileIndex& index, int& dropped) {
    if (int equal = index.find(ws.TileBuffer)) return equal;
    if (ws.TileCount >= Workspace::max_tile) {
        ++dropped;
        return 0;
    }
    ++ws.TileCount;
    ws.TileBank[ws.TileCount] = ws.TileBuffer;
    index.add(ws.TileBuffer, ws.TileCount);
    return ws.TileCount;
}

// The empty start: the first cut tile is tile 1 whatever it holds, even a short read.
void take_first_tile(Workspace& ws, Channels& files, TileIndex& index) {
    read_tile(files, gblocks_channel, ws.TileBank[1]);
    files.write_word(gmap_channel, 1);
    ws.TileCount = 1;
    index.add(ws.TileBank[1], 1);
}

}  // namespace

void read_tile(Channels& files, int channel, std::array<Word, 65>& tile) {
    std::array<uint8_t, 128> bytes;
    files.read_bytes(channel, bytes);
    for (int k = 1; k <= 64; ++k) tile[k] = Word(bytes[2 * k - 2] | bytes[2 * k - 1] << 8);
}

void write_tile(Channels& files, int channel, const std::array<Word, 65>& tile) {
    std::array<uint8_t, 128> bytes;
    for (int k = 1; k <= 64; ++k) {
        bytes[2 * k - 2] = uint8_t(tile[k] & 0xFF);
        bytes[2 * k - 1] = uint8_t(uint16_t(tile[k]) >> 8);
    }
    files.write_bytes(channel, bytes);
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

int merge_cut_tiles(Workspace& ws, Channels& files, MergeStart start) {
    TileIndex index;
    if (start == MergeStart::saved_tiles) {
        files.open_file("blocks.g", blocks_channel);
        load_tile_bank(ws, files, blocks_channel);
        files.close_file(blocks_channel);
        for (int n = 1; n <= ws.TileCount; ++n) index.add(ws.TileBank[n], n);
    }
    files.open_file("gblocks.tmp", gblocks_channel);
    files.open_emptied("gmap.tmp", gmap_channel);
    int cut = 0;
    if (start == MergeStart::empty) {
        take_first_tile(ws, files, index);
        ++cut;
    }
    int dropped = 0;
    for (; cut < max_cut_tiles && read_cut_tile(ws, files); ++cut)
        files.write_word(gmap_channel, place_tile(ws, index, dropped));
    files.close_file(gblocks_channel);
    files.close_file(gmap_channel);
    return dropped;
}

void build_map(Workspace& ws, Channels& files) {
    const int64_t rows =
        std::min<int64_t>(eighths_half_even(ws.PictureHeight), Workspace::map_rows);
    const int64_t columns =
        std::min<int64_t>(eighths_half_even(ws.PictureWidth), Workspace::map_columns);
    files.open_file("gmap.tmp", gmap_channel);
    for (int64_t y = 1; y <= rows; ++y)
        for (int64_t x = 1; x <= columns; ++x) ws.TileMap[x][y] = files.read_word(gmap_channel);
    files.close_file(gmap_channel);
}
