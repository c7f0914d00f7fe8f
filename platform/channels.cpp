#include "channels.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>

#include "failure.h"

namespace {

constexpr int kLastChannel = 3;

// The report names what was being done ("write map.g") and, on its second line, the file
// and the system's reason.
[[noreturn]] void fail_with_errno(int error_number, const char* verb, const std::string& name) {
    fail(file_error_message(error_number), std::string(verb) + " " + name,
         name + ": " + std::strerror(error_number));
}

[[noreturn]] void fail_on_file(const char* message, const char* verb, const std::string& name,
                               const std::string& reason) {
    fail(message, std::string(verb) + " " + name, name + ": " + reason);
}

// A name the file system cannot take as it is: empty, or cut short by a NUL byte.
void check_file_name(const std::string& name, const char* verb) {
    if (name.empty()) fail("Bad file name", verb, "empty file name");
    if (name.find('\0') != std::string::npos)
        fail("Bad file name", std::string(verb) + " " + name.c_str(),
             name.c_str() + std::string(": the file name holds a NUL byte"));
}

bool is_access_error(int error_number) {
    return error_number == EACCES || error_number == EPERM || error_number == EROFS;
}

std::string folder_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a replacement of path puts in place: through a symbolic link, its target, so the
// link stays a link.
std::string replaced_file(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;  // a dangling link is replaced itself
    std::string target = real;
    std::free(real);
    return target;
}

// Longest file whose length and positions fit the 32-bit values of the interface.
constexpr size_t kLongestFile = size_t(INT32_MAX);

// Files are held in blocks of this size. A file read once from start to end in whole blocks
// is never held at all: each block goes straight to the reader.
constexpr size_t kBlockSize = size_t(1) << 16;
// Blocks one open file keeps in memory; beyond this the oldest is written back and dropped,
// so a large file read or written once costs a few MiB, not its size.
constexpr size_t kMaxHeldBlocks = 64;

}  // namespace

// One block of an open file and the range of it not yet written back. Its bytes are left
// uninitialised until loaded or overwritten.
struct Channels::Block {
    size_t dirty_begin = kBlockSize;
    size_t dirty_end = 0;
    uint8_t bytes[kBlockSize];
};

// One open file: its length and the blocks held in memory. Channels that open the same file
// share one OpenFile, so every channel reads what another wrote. Bytes at or past `length`
// that a block holds are 0, so a write past the end leaves a gap that reads as zeros.
struct Channels::OpenFile {
    std::string name;      // as the program gave it, for reports
    std::string path;      // as found on disk; for a replacement, the temporary file
    std::string replaces;  // a replacement's final name, else empty
    int fd = -1;
    bool read_only = false;
    bool written = false;  // since it was opened
    dev_t device = 0;
    ino_t inode = 0;
    int64_t length = 0;                          // on disk when opened, lengthened by writes
    std::vector<std::unique_ptr<Block>> blocks;  // by block number; null when not held
    std::deque<size_t> held;                     // numbers of the held blocks, oldest first

    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }

    void take_size() {
        struct stat st;
        if (::fstat(fd, &st) != 0) fail_with_errno(errno, "open", name);
        if (!S_ISREG(st.st_mode))
            fail_on_file("Path/File access error", "open", name,
                         S_ISDIR(st.st_mode) ? "is a folder" : "is not a regular file");
        device = st.st_dev;
        inode = st.st_ino;
        length = int64_t(st.st_size);
    }

    // Copies up to count bytes at position into dest and zeros the rest of dest; returns
    // how many bytes the file holds there.
    size_t read_at(int64_t position, uint8_t* dest, size_t count) {
        const size_t available = size_t(std::clamp<int64_t>(length - position, 0, int64_t(count)));
        for (size_t done = 0; done < available;) {
            const int64_t at = position + int64_t(done);
            const size_t number = size_t(at) / kBlockSize;
            const size_t offset = size_t(at) % kBlockSize;
            const size_t piece = std::min(available - done, kBlockSize - offset);
            if (const Block* block = held_block(number))
                std::memcpy(dest + done, block->bytes + offset, piece);
            else if (piece == kBlockSize)
                read_disk(dest + done, at, piece);
            else
                std::memcpy(dest + done, block_for(number, false).bytes + offset, piece);
            done += piece;
        }
        std::memset(dest + available, 0, count - available);
        return available;
    }

    // Copies count bytes from src to position, lengthening the file when they reach past it.
    void write_at(int64_t position, const uint8_t* src, size_t count) {
        written = true;
        for (size_t done = 0; done < count;) {
            const int64_t at = position + int64_t(done);
            const size_t number = size_t(at) / kBlockSize;
            const size_t offset = size_t(at) % kBlockSize;
            const size_t piece = std::min(count - done, kBlockSize - offset);
            Block& block = block_for(number, piece == kBlockSize);
            std::memcpy(block.bytes + offset, src + done, piece);
            block.dirty_begin = std::min(block.dirty_begin, offset);
            block.dirty_end = std::max(block.dirty_end, offset + piece);
            done += piece;
            length = std::max(length, at + int64_t(piece));
        }
    }

    // Writes every changed block to the file; fails with the system's reason.
    void write_back() {
        for (size_t number : held) write_back(*blocks[number], number);
    }

    // The last channel on this file is closing: write back, or put the replacement in place.
    void finish() {
        if (replaces.empty()) {
            write_back();
            return;
        }
        try {
            write_back();
            int status = ::close(fd);
            fd = -1;
            if (status != 0) fail_with_errno(errno, "write", name);
            if (::rename(path.c_str(), replaces.c_str()) != 0)
                fail_with_errno(errno, "replace", name);
        } catch (const Failure&) {
            discard();
            throw;
        }
    }

    // A replacement that will not be finished: its temporary file goes.
    void discard() noexcept {
        if (replaces.empty()) return;
        ::unlink(path.c_str());
        replaces.clear();
    }

private:
    Block* held_block(size_t number) const {
        return number < blocks.size() ? blocks[number].get() : nullptr;
    }

    // The block, held from now on; read from the file unless the caller overwrites it whole.
    Block& block_for(size_t number, bool overwritten_whole) {
        if (Block* block = held_block(number)) return *block;
        std::unique_ptr<Block> block =
            held.size() < kMaxHeldBlocks ? std::make_unique_for_overwrite<Block>() : drop_oldest();
        block->dirty_begin = kBlockSize;
        block->dirty_end = 0;
        if (!overwritten_whole) load(*block, number);
        if (number >= blocks.size()) blocks.resize(number + 1);
        blocks[number] = std::move(block);
        held.push_back(number);
        return *blocks[number];
    }

    // Writes the oldest held block back and hands its memory over for reuse.
    std::unique_ptr<Block> drop_oldest() {
        const size_t number = held.front();
        write_back(*blocks[number], number);
        held.pop_front();
        return std::move(blocks[number]);
    }

    // The block's bytes below the length as the file holds them, zeros from there on.
    void load(Block& block, size_t number) {
        const int64_t start = int64_t(number * kBlockSize);
        const size_t valid = size_t(std::clamp<int64_t>(length - start, 0, kBlockSize));
        read_disk(block.bytes, start, valid);
        std::memset(block.bytes + valid, 0, kBlockSize - valid);
    }

    // count bytes of the file at offset; bytes the file no longer holds read as 0.
    void read_disk(uint8_t* dest, int64_t offset, size_t count) {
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

    void write_back(Block& block, size_t number) {
        const off_t start = off_t(number * kBlockSize);
        while (block.dirty_begin < block.dirty_end) {
            ssize_t n =
                ::pwrite(fd, block.bytes + block.dirty_begin, block.dirty_end - block.dirty_begin,
                         start + off_t(block.dirty_begin));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) fail_with_errno(n < 0 ? errno : ENOSPC, "write", name);
            block.dirty_begin += size_t(n);
        }
        block.dirty_begin = kBlockSize;
        block.dirty_end = 0;
    }
};

struct Channels::Channel {
    std::shared_ptr<OpenFile> file;
    int64_t position = 0;  // 0-based here; callers give 1-based positions
    bool at_end = false;

    // Reads bytes as that many single-byte reads would; returns how many the file held.
    size_t read(uint8_t* dest, size_t count) {
        const size_t taken = file->read_at(position, dest, count);
        position += int64_t(taken);
        at_end = taken < count;
        return taken;
    }

    // The little-endian value of count bytes; bytes past the end count as 0 and set the flag.
    uint32_t read_value(int count) {
        uint8_t bytes[4];
        read(bytes, size_t(count));
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) value |= uint32_t(bytes[i]) << (8 * i);
        return value;
    }

    // How many of count bytes may be written here: those that fit the longest file.
    size_t writable(size_t count) const {
        if (file->read_only)
            fail_on_file("Path/File access error", "write", file->name, "may only be read");
        return size_t(std::clamp<int64_t>(int64_t(kLongestFile) - position, 0, int64_t(count)));
    }

    // Writes bytes as that many single-byte writes would.
    void write(const uint8_t* src, size_t count) {
        const size_t fits = writable(count);
        file->write_at(position, src, fits);
        position += int64_t(fits);
        at_end = false;
        if (fits < count) fail_too_long();
    }

    [[noreturn]] void fail_too_long() const {
        fail_on_file("Disk full", "write", file->name, "the file would pass 2147483647 bytes");
    }

    // A word or long is written whole or not at all.
    void write_value(uint32_t value, int count) {
        if (writable(size_t(count)) < size_t(count)) fail_too_long();
        uint8_t bytes[4];
        for (int i = 0; i < count; ++i) bytes[i] = uint8_t(value >> (8 * i));
        write(bytes, size_t(count));
    }
};

Channels::Channels() = default;

Channels::~Channels() { abandon_all(); }

Channels::Channel& Channels::open_channel(int channel) {
    if (channel < 1 || channel > kLastChannel || !channel_[channel])
        fail("Bad file number", "channel " + std::to_string(channel),
             "channel " + std::to_string(channel) + " is not open");
    return *channel_[channel];
}

Channels::Channel& Channels::positioned(int channel, int32_t position) {
    Channel& open = open_channel(channel);
    if (position < 1)
        fail_on_file("Bad record number", "seek", open.file->name,
                     "position " + std::to_string(position) + " is below 1");
    open.position = int64_t(position) - 1;
    return open;
}

void Channels::check_free(int channel, const std::string& name) const {
    if (channel < 1 || channel > kLastChannel)
        fail("Bad file number", "open " + name,
             "channel " + std::to_string(channel) + " does not exist");
    if (channel_[channel])
        fail_on_file("File already open", "open", name,
                     "channel " + std::to_string(channel) + " is in use");
    check_file_name(name, "open");
}

std::shared_ptr<Channels::OpenFile> Channels::find_open(const std::string& path) const {
    struct stat st;
    bool exists = ::stat(path.c_str(), &st) == 0;
    for (const auto& open : channel_) {
        if (!open) continue;
        const OpenFile& file = *open->file;
        bool same = file.replaces.empty()
                        ? exists && file.device == st.st_dev && file.inode == st.st_ino
                        : file.replaces == path;
        if (same) return open->file;
    }
    return nullptr;
}

void Channels::open_file(const std::string& name, int channel) {
    check_free(channel, name);
    std::string path = resolve_file_name(name);

    if (std::shared_ptr<OpenFile> open = find_open(path)) {
        // Reading a file whose replacement is pending would see content about to vanish.
        if (!open->replaces.empty())
            fail_on_file("File already open", "open", name, "is being replaced on a channel");
        channel_[channel] = std::make_unique<Channel>(Channel{std::move(open)});
        return;
    }

    auto file = std::make_shared<OpenFile>();
    file->name = name;
    file->path = path;
    file->fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (file->fd < 0 && is_access_error(errno)) {
        int write_error = errno;
        file->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (file->fd < 0) fail_with_errno(write_error, "open", name);
        file->read_only = true;
    }
    if (file->fd < 0) fail_with_errno(errno, "open", name);
    file->take_size();
    channel_[channel] = std::make_unique<Channel>(Channel{std::move(file)});
}

void Channels::open_emptied(const std::string& name, int channel) {
    check_free(channel, name);
    std::string path = resolve_file_name(name);
    // Another channel may hold the file's bytes, or be reading it as the input.
    if (find_open(path)) fail_on_file("File already open", "open", name, "is open on a channel");

    auto file = std::make_shared<OpenFile>();
    file->name = name;
    file->path = path;
    file->fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (file->fd < 0) fail_with_errno(errno, "open", name);
    file->take_size();
    if (file->length > 0 && ::ftruncate(file->fd, 0) != 0) fail_with_errno(errno, "empty", name);
    file->length = 0;
    channel_[channel] = std::make_unique<Channel>(Channel{std::move(file)});
}

void Channels::open_replacement(const std::string& name, int channel) {
    check_free(channel, name);
    std::string target = replaced_file(resolve_file_name(name));
    if (find_open(target)) fail_on_file("File already open", "open", name, "is open on a channel");

    mode_t mode;
    struct stat st;
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            fail_on_file("Path/File access error", "open", name, "is a folder");
        if (::access(target.c_str(), W_OK) != 0) fail_with_errno(errno, "open", name);
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    std::string base = target.substr(target.find_last_of('/') + 1).substr(0, 100);
    std::string temp = folder_of(target) + "/." + base + ".XXXXXX";
    auto file = std::make_shared<OpenFile>();
    file->name = name;
    file->fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (file->fd < 0) fail_with_errno(errno, "open", name);
    file->path = temp;
    file->replaces = target;
    if (::fchmod(file->fd, mode) != 0) {
        int error_number = errno;
        file->discard();
        fail_with_errno(error_number, "open", name);
    }
    channel_[channel] = std::make_unique<Channel>(Channel{std::move(file)});
}

void Channels::close_file(int channel) {
    open_channel(channel);
    std::shared_ptr<OpenFile> file = std::move(channel_[channel]->file);
    channel_[channel].reset();
    if (file.use_count() == 1)
        file->finish();
    else
        file->write_back();  // another channel keeps the file open
    if (file->written) written_ = file->name;
}

std::string Channels::take_written() { return std::exchange(written_, {}); }

void Channels::delete_file(const std::string& name) {
    check_file_name(name, "delete");
    std::string path = resolve_file_name(name);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        int error_number = errno;
        struct stat folder;
        bool folder_exists = ::stat(folder_of(path).c_str(), &folder) == 0;
        if (error_number == ENOENT && folder_exists)
            fail_on_file("File not found", "delete", name, std::strerror(ENOENT));
        fail_with_errno(error_number, "delete", name);
    }
    if (S_ISDIR(st.st_mode)) fail_on_file("Path/File access error", "delete", name, "is a folder");
    if (find_open(path)) fail_on_file("File already open", "delete", name, "is open on a channel");
    // The folder alone decides whether unlink may remove a file, but a file that may not be
    // written may not be deleted either.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && is_access_error(errno))
        fail_with_errno(errno, "delete", name);
    if (::unlink(path.c_str()) != 0) fail_with_errno(errno, "delete", name);
}

void Channels::close_all() {
    for (int channel = 1; channel <= kLastChannel; ++channel)
        if (channel_[channel]) close_file(channel);
}

void Channels::abandon_all() noexcept {
    for (auto& open : channel_) {
        if (!open) continue;
        std::shared_ptr<OpenFile> file = std::move(open->file);
        open.reset();
        if (!file->replaces.empty()) {
            if (file.use_count() == 1) file->discard();
            continue;
        }
        try {
            file->write_back();
        } catch (const Failure&) {
            // The report of the first failure is already on its way; this one adds nothing.
        }
    }
}

const std::string& Channels::file_name(int channel) { return open_channel(channel).file->name; }

int32_t Channels::file_length(int channel) { return int32_t(open_channel(channel).file->length); }

bool Channels::at_end(int channel) { return open_channel(channel).at_end; }

int Channels::read_byte(int channel) { return int(open_channel(channel).read_value(1)); }
int Channels::read_byte(int channel, int32_t position) {
    return int(positioned(channel, position).read_value(1));
}
int16_t Channels::read_word(int channel) { return int16_t(open_channel(channel).read_value(2)); }
int16_t Channels::read_word(int channel, int32_t position) {
    return int16_t(positioned(channel, position).read_value(2));
}
int32_t Channels::read_long(int channel) { return int32_t(open_channel(channel).read_value(4)); }
int32_t Channels::read_long(int channel, int32_t position) {
    return int32_t(positioned(channel, position).read_value(4));
}

namespace {
int checked_byte(int value, const std::string& name) {
    if (value < 0 || value > 255)
        fail_on_file("Illegal function call", "write", name,
                     "the value " + std::to_string(value) + " does not fit in a byte");
    return value;
}
}  // namespace

void Channels::write_byte(int channel, int value) {
    Channel& open = open_channel(channel);
    open.write_value(uint32_t(checked_byte(value, open.file->name)), 1);
}
void Channels::write_byte(int channel, int32_t position, int value) {
    checked_byte(value, open_channel(channel).file->name);
    positioned(channel, position).write_value(uint32_t(value), 1);
}
void Channels::write_word(int channel, int value) {
    open_channel(channel).write_value(uint32_t(value) & 0xFFFF, 2);
}
void Channels::write_word(int channel, int32_t position, int value) {
    positioned(channel, position).write_value(uint32_t(value) & 0xFFFF, 2);
}

size_t Channels::read_bytes(int channel, std::span<uint8_t> bytes) {
    Channel& open = open_channel(channel);
    if (bytes.empty()) return 0;
    return open.read(bytes.data(), bytes.size());
}

void Channels::write_bytes(int channel, std::span<const uint8_t> bytes) {
    Channel& open = open_channel(channel);
    if (!bytes.empty()) open.write(bytes.data(), bytes.size());
}
