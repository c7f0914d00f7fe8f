#include "tile_merge.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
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
void tile_from_bytes(const uint8_t* bytes, Pixels& tile) {
    for (int k = 1; k <= 64; ++k) tile[k] = Word(bytes[2 * k - 2] | bytes[2 * k - 1] << 8);
}

// The bank as the merge builds it: the numbers of the contents placed so far, which bank
// tiles the cut used, and the contents that found the bank full.
class Merge {
public:
    explicit Merge(Workspace& ws) : ws_(ws) {}

    void add_saved_tiles() {
        for (int n = 1; n <= ws_.TileCount; ++n) index_.add(ws_.TileBank[n], n);
    }
    // The empty start: the first cut tile is tile 1 whatever it holds, even a short one.
    void take_first(std::span<const uint8_t> cut) {
        std::array<uint8_t, tile_bytes> bytes{};
        std::copy_n(cut.begin(), std::min(cut.size(), bytes.size()), bytes.begin());
        tile_from_bytes(bytes.data(), ws_.TileBank[1]);
        ws_.TileCount = 1;
        index_.add(ws_.TileBank[1], 1);
        note(1);
    }
    // Places the tile: an equal tile, else a new one, else 0 when the bank is full.
    void place(const Pixels& tile) { note(number_for(tile)); }

    MergedTiles result() && {
        MergeCounts counts;
        counts.kept = int(std::count(used_.begin() + 1, used_.end(), true));
        counts.distinct = counts.kept + int(full_.size());
        counts.dropped = dropped_;
        return {std::move(numbers_), counts};
    }

private:
    int number_for(const Pixels& tile) {
        if (int equal = index_.find(tile)) return equal;
        if (ws_.TileCount >= Workspace::max_tile) {
            full_.insert(TileKey(tile));
            ++dropped_;
            return 0;
        }
        ++ws_.TileCount;
        ws_.TileBank[ws_.TileCount] = tile;
        index_.add(tile, ws_.TileCount);
        return ws_.TileCount;
    }
    void note(int number) {
        numbers_.push_back(Word(number));
        used_[size_t(number)] = true;
    }

    Workspace& ws_;
    TileIndex index_;
    std::vector<Word> numbers_;
    std::array<bool, Workspace::max_tile + 1> used_{};
    std::unordered_set<TileKey, TileKeyHash> full_;
    int dropped_ = 0;
};

// The saved tiles of blocks.g; a missing file is an empty one and is not created.
void load_saved_tiles(Workspace& ws, Channels& files, const OutputPaths& paths) {
    std::vector<uint8_t> bytes(tile_bank_bytes);
    int32_t length = 0;
    const int channel = files.free_channel();
    if (files.open_existing(paths.path(OutputFile::blocks_g), channel)) {
        files.read_bytes(channel, bytes);
        length = files.file_length(channel);
        files.close_file(channel);
    }
    load_tile_bank(ws, bytes, length);
}

}  // namespace

void load_tile_bank(Workspace& ws, std::span<const uint8_t> bytes, int32_t length) {
    const int whole = int(std::min<int32_t>(length / int32_t(tile_bytes), Workspace::max_tile));
    // The tile after the whole ones takes what is left of the file, and zeros.
    for (int n = 1; n <= std::min(whole + 1, Workspace::max_tile); ++n)
        tile_from_bytes(bytes.data() + size_t(n - 1) * tile_bytes, ws.TileBank[n]);
    ws.TileCount = Word(whole);
}

MergedTiles merge_tiles(Workspace& ws, Channels& files, const OutputPaths& paths,
                        std::span<const uint8_t> cut, MergeStart start) {
    Merge merge(ws);
    if (start == MergeStart::saved_tiles) {
        load_saved_tiles(ws, files, paths);
        merge.add_saved_tiles();
    }
    const size_t whole = std::min<size_t>(cut.size() / tile_bytes, max_cut_tiles);
    size_t t = 0;
    if (start == MergeStart::empty) merge.take_first(cut), t = 1;
    Pixels tile{};
    for (; t < whole; ++t) {
        tile_from_bytes(cut.data() + tile_bytes * t, tile);
        merge.place(tile);
    }
    return std::move(merge).result();
}

void write_tile_numbers(Channels& files, const OutputPaths& paths, std::span<const Word> numbers) {
    const int channel = files.free_channel();
    files.open_emptied(paths.path(OutputFile::gmap_tmp), channel);
    files.write_words(channel, numbers);
    files.close_file(channel);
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
