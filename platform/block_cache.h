// The block cache of one open file: the part of the channels that holds a file's bytes in
// memory. Internal to platform/ (channels.cpp and block_cache.cpp); nothing above includes it.
//
// The file is cut into blocks of kBlockSize bytes; block n holds the bytes from n * kBlockSize.
// Invariants:
// - `length` is the file's length as the channels see it: on disk when opened (0 when
//   emptied), lengthened by every write. Nothing at or past it is read: reads there give 0.
// - A held block's bytes below `length` are the file's bytes; the rest of the block is
//   unspecified (so the block of a small file never clears the 64 KiB it does not use).
// - Bytes changed in a held block and not yet written back lie in [dirty_begin, dirty_end),
//   empty as (kBlockSize, 0). They reach the file at write_back, when their block is released
//   (a stream moving on, or more than kMaxHeldBlocks held: the oldest goes) and at the close.
// - by_number_[n] is the held block n, else null; held_ lists the held blocks oldest first;
//   `current` is null or a held block. The channels' short path reads and writes inside
//   `current` directly, marking its dirty range and lengthening `length` itself.
// - A stream that goes on from the end of `current` to the start of the next block takes
//   over `current`'s memory, so it keeps one block however long it runs.
// - Where no held block covers it, the disk holds the file's bytes below `length`, except in
//   a gap that a write past the end left: there the disk has no bytes, which read 0 (old bytes
//   of an emptied file there, below `stale_end`, were written over with zeros by clear_gap).
// - An emptied file keeps its old bytes from `length` up to `stale_end` until the close cuts
//   them off; a failed write-back cuts it at the bytes that reached the disk.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Files are held in blocks of this size. A file read once from start to end in whole blocks
// is never held at all: each block goes straight to the reader.
inline constexpr size_t kBlockSize = size_t(1) << 16;
// Blocks one open file keeps in memory; beyond this the oldest is written back and dropped,
// so a large file used at random places costs a few MiB, not its size.
inline constexpr size_t kMaxHeldBlocks = 64;

// One block of an open file and the range of it not yet written back.
struct Block {
    size_t number = 0;
    size_t dirty_begin = kBlockSize;
    size_t dirty_end = 0;
    uint8_t bytes[kBlockSize];

    int64_t start() const { return int64_t(number * kBlockSize); }
    void mark_dirty(size_t begin, size_t end) {
        dirty_begin = std::min(dirty_begin, begin);
        dirty_end = std::max(dirty_end, end);
    }
};

// The report of a system error while doing `verb` to the file: "write map.g" and, on its
// second line, the file and the system's reason.
[[noreturn]] void fail_with_errno(int error_number, const char* verb, const std::string& name);

// The held blocks of the file open at fd. The opener sets the fields above `current` before
// the first access and closes fd itself.
class BlockCache {
public:
    BlockCache() = default;
    BlockCache(const BlockCache&) = delete;
    BlockCache& operator=(const BlockCache&) = delete;

    int fd = -1;
    std::string name;          // as the program gave it, for reports
    bool in_place = true;      // false for new contents that replace a file when complete
    int64_t length = 0;        // on disk when opened, lengthened by writes
    int64_t stale_end = 0;     // old bytes of an emptied file stay on disk up to here until closed
    bool emptied = false;      // opened emptied: nothing of the old contents is to stay
    Block* current = nullptr;  // the block used last, if still held

    // Copies up to count bytes at position into dest and zeros the rest of dest; returns
    // how many bytes the file holds there.
    size_t read_at(int64_t position, uint8_t* dest, size_t count);
    // Copies count bytes from src to position, lengthening the file when they reach past it.
    void write_at(int64_t position, const uint8_t* src, size_t count);
    // Writes every changed block to the file; fails with the system's reason.
    void write_back();
    // Cuts an emptied file's old bytes beyond its length; false with errno set on failure.
    bool cut_stale_tail() noexcept;
    // Writes every changed block back and cuts an emptied file's old tail. When a write
    // fails, an emptied file keeps only the bytes that reached the disk, so nothing old
    // follows them; then the failure goes on.
    void write_back_and_cut();

private:
    std::vector<std::unique_ptr<Block>> held_;  // oldest first
    std::vector<Block*> by_number_;             // the held block of each number, else null

    void clear_gap(int64_t from, int64_t to);
    Block* held_block(size_t number) const {
        return number < by_number_.size() ? by_number_[number] : nullptr;
    }
    Block& block_for(size_t number, size_t offset, bool overwritten_whole);
    std::unique_ptr<Block> free_block(size_t number, size_t offset);
    std::unique_ptr<Block> release(Block& block);
    void load(Block& block);
    void read_disk(uint8_t* dest, int64_t offset, size_t count);
    void write_back(Block& block);
    [[noreturn]] void fail_write_back(int error_number) const;
    int64_t valid_bytes() const;
};
