#include "block_cache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "failure.h"
#include "file_name.h"

void fail_with_errno(int error_number, const char* verb, const std::string& name) {
    fail(file_error_message(error_number), std::string(verb) + " " + name,
         name + ": " + std::strerror(error_number));
}

size_t BlockCache::read_at(int64_t position, uint8_t* dest, size_t count) {
    const size_t available = size_t(std::clamp<int64_t>(length - position, 0, int64_t(count)));
    for (size_t done = 0; done < available;) {
        const int64_t at = position + int64_t(done);
        const size_t number = size_t(at) / kBlockSize;
        const size_t offset = size_t(at) % kBlockSize;
        const size_t piece = std::min(available - done, kBlockSize - offset);
        if (Block* block = held_block(number)) {
            current = block;  // the next value here takes the short path
            std::memcpy(dest + done, block->bytes + offset, piece);
        } else if (piece == kBlockSize) {
            // This block and the whole ones after it that are not held: one read.
            size_t whole = piece;
            while (done + whole + kBlockSize <= available &&
                   !held_block(number + whole / kBlockSize))
                whole += kBlockSize;
            read_disk(dest + done, at, whole);
            done += whole;
            continue;
        } else
            std::memcpy(dest + done, block_for(number, offset, false).bytes + offset, piece);
        done += piece;
    }
    std::memset(dest + available, 0, count - available);
    return available;
}

void BlockCache::write_at(int64_t position, const uint8_t* src, size_t count) {
    if (position > length) clear_gap(length, position);
    for (size_t done = 0; done < count;) {
        const int64_t at = position + int64_t(done);
        const size_t number = size_t(at) / kBlockSize;
        const size_t offset = size_t(at) % kBlockSize;
        const size_t piece = std::min(count - done, kBlockSize - offset);
        Block& block = block_for(number, offset, piece == kBlockSize);
        std::memcpy(block.bytes + offset, src + done, piece);
        block.mark_dirty(offset, offset + piece);
        done += piece;
        length = std::max(length, at + int64_t(piece));
    }
}

void BlockCache::write_back() {
    for (const auto& block : held_) write_back(*block);
}

// Emptying an emptied file only now spares the file system (ext4) from writing out the new
// contents at once, as it does for a file emptied whole and rewritten.
bool BlockCache::cut_stale_tail() noexcept {
    if (stale_end <= length) return true;
    if (::ftruncate(fd, off_t(length)) != 0) return false;
    stale_end = length;
    return true;
}

void BlockCache::write_back_and_cut() {
    try {
        write_back();
    } catch (const Failure&) {
        if (emptied) ::ftruncate(fd, off_t(valid_bytes()));
        throw;
    }
    if (!cut_stale_tail()) fail_with_errno(errno, "write", name);
}

// A write past the end leaves a gap that reads as zeros. The blocks that hold part of it get
// their zeros: those held, the one the write goes to, and where the disk still holds old
// bytes of an emptied file, those written over too. Elsewhere the disk has no bytes there,
// and a block loaded later reads the gap as zeros.
void BlockCache::clear_gap(int64_t from, int64_t to) {
    for (int64_t at = from; at < to;) {
        const size_t number = size_t(at) / kBlockSize;
        const size_t offset = size_t(at) % kBlockSize;
        const size_t piece = size_t(std::min<int64_t>(to - at, int64_t(kBlockSize - offset)));
        const bool stale = at < stale_end;
        if (stale || held_block(number) || number == size_t(to) / kBlockSize) {
            Block& block = block_for(number, offset, false);
            std::memset(block.bytes + offset, 0, piece);
            if (stale)
                block.mark_dirty(
                    offset, offset + size_t(std::min<int64_t>(int64_t(piece), stale_end - at)));
        }
        at += int64_t(piece);
    }
}

// The block, held from now on, for an access from offset on; read from the file unless the
// caller overwrites it whole.
Block& BlockCache::block_for(size_t number, size_t offset, bool overwritten_whole) {
    if (Block* block = held_block(number)) return *(current = block);
    std::unique_ptr<Block> block = free_block(number, offset);
    block->number = number;
    block->dirty_begin = kBlockSize;
    block->dirty_end = 0;
    if (!overwritten_whole) load(*block);
    if (number >= by_number_.size()) by_number_.resize(number + 1);
    by_number_[number] = current = block.get();
    held_.push_back(std::move(block));
    return *current;
}

// Memory for block `number`. A stream, which goes on from the end of the block used last to
// the start of the next, takes over the block it leaves, so it keeps one block in memory
// however long it runs; other accesses keep the blocks they return to.
std::unique_ptr<Block> BlockCache::free_block(size_t number, size_t offset) {
    if (offset == 0 && current && current->number + 1 == number) return release(*current);
    if (held_.size() < kMaxHeldBlocks) return std::make_unique_for_overwrite<Block>();
    return release(*held_.front());
}

// Writes the block back and takes it out of the held blocks.
std::unique_ptr<Block> BlockCache::release(Block& block) {
    write_back(block);
    auto it = std::find_if(held_.begin(), held_.end(),
                           [&](const std::unique_ptr<Block>& b) { return b.get() == &block; });
    std::unique_ptr<Block> taken = std::move(*it);
    held_.erase(it);
    by_number_[block.number] = nullptr;
    if (current == &block) current = nullptr;
    return taken;
}

// The block's bytes below the length as the file holds them.
void BlockCache::load(Block& block) {
    const size_t valid = size_t(std::clamp<int64_t>(length - block.start(), 0, kBlockSize));
    read_disk(block.bytes, block.start(), valid);
}

// count bytes of the file at offset; bytes the file no longer holds read as 0.
void BlockCache::read_disk(uint8_t* dest, int64_t offset, size_t count) {
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::pread(fd, dest + done, count - done, off_t(offset + int64_t(done)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail_with_errno(errno, "read", name);
        if (n == 0) break;
        done += size_t(n);
    }
    std::memset(dest + done, 0, count - done);
}

void BlockCache::write_back(Block& block) {
    while (block.dirty_begin < block.dirty_end) {
        ssize_t n =
            ::pwrite(fd, block.bytes + block.dirty_begin, block.dirty_end - block.dirty_begin,
                     off_t(block.start() + int64_t(block.dirty_begin)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail_write_back(n < 0 ? errno : ENOSPC);
        block.dirty_begin += size_t(n);
    }
    block.dirty_begin = kBlockSize;
    block.dirty_end = 0;
}

// A file written in place tells how much of it holds what was written; new contents that
// replace a file are dropped, so the old file is all there is.
void BlockCache::fail_write_back(int error_number) const {
    std::string detail = name + ": " + std::strerror(error_number);
    if (in_place) detail += "; its first " + std::to_string(valid_bytes()) + " bytes are valid";
    fail(file_error_message(error_number), "write " + name, detail);
}

// Bytes on disk up to the first one not yet written back.
int64_t BlockCache::valid_bytes() const {
    struct stat st;
    int64_t valid = ::fstat(fd, &st) == 0 ? std::min(int64_t(st.st_size), length) : 0;
    for (const auto& block : held_)
        if (block->dirty_begin < block->dirty_end)
            valid = std::min(valid, block->start() + int64_t(block->dirty_begin));
    return valid;
}
