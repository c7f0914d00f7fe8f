#include "channels.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "block_cache.h"
#include "failure.h"
#include "pending_file.h"

namespace {

constexpr int kLastChannel = 3;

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

// Folders, FIFOs and devices are no files to read or write here.
void check_regular(const struct stat& st, const std::string& name) {
    if (!S_ISREG(st.st_mode))
        fail_on_file("Path/File access error", "open", name,
                     S_ISDIR(st.st_mode) ? "is a folder" : "is not a regular file");
}

// The file a replacement of path puts in place: through a symbolic link, its target, so the
// link stays a link. *exists tells whether that file exists, and *st then holds its status.
std::string replaced_file(const std::string& path, struct stat* st, bool* exists) {
    *exists = ::lstat(path.c_str(), st) == 0;
    if (!*exists || !S_ISLNK(st->st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) {  // a dangling link is replaced itself
        *exists = false;
        return path;
    }
    std::string target = real;
    std::free(real);
    *exists = ::stat(target.c_str(), st) == 0;
    return target;
}

// The process's umask, read once (the programs never change it).
mode_t process_umask() {
    static const mode_t mask = [] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mask;
    }();
    return mask;
}

// Opens without waiting: a FIFO opened for reading would wait for a writer before it could
// be refused.
int open_nonblocking(const std::string& path, int flags) {
    return ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
}

// Longest file whose length and positions fit the 32-bit values of the interface.
constexpr size_t kLongestFile = size_t(INT32_MAX);

}  // namespace

// One open file: the blocks held in memory (BlockCache) and what the channels know of the
// file. Channels that open the same file share one OpenFile, so every channel reads what
// another wrote.
struct Channels::OpenFile : BlockCache {
    PendingFile pending;  // new contents for pending.target (not in_place); none in place
    bool read_only = false;
    bool written = false;  // since it was opened
    dev_t device = 0;
    ino_t inode = 0;

    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
        drop_pending(pending);
    }

    bool is_pending() const { return !pending.target.empty(); }

    void take_size() {
        struct stat st;
        if (::fstat(fd, &st) != 0) fail_with_errno(errno, "open", name);
        check_regular(st, name);
        device = st.st_dev;
        inode = st.st_ino;
        length = int64_t(st.st_size);
    }

    // The last channel on this file is closing: write back, or put the new contents in place.
    void finish(bool durable) {
        write_back_and_cut();
        if (!is_pending()) return;
        if (!put_in_place(pending, fd, durable)) fail_with_errno(errno, "replace", name);
        const int status = ::close(fd);
        fd = -1;
        if (status != 0) fail_with_errno(errno, "write", name);
    }

    // Starts the contents with a copy of the file at old_path.
    void copy_from(const std::string& old_path) {
        const int from = open_nonblocking(old_path, O_RDONLY);
        if (from < 0) fail_with_errno(errno, "open", name);
        off_t copied = 0;
        ssize_t n;
        do n = ::sendfile(fd, from, &copied, kBlockSize * 16);
        while (n > 0 || (n < 0 && errno == EINTR));
        const int error_number = errno;
        ::close(from);
        if (n < 0) fail_with_errno(error_number, "write", name);
        length = int64_t(copied);
    }
};

struct Channels::Channel {
    std::shared_ptr<OpenFile> file;
    int64_t position = 0;  // 0-based here; callers give 1-based positions
    bool at_end = false;

    // Where the block used last holds the count bytes at the position, those bytes; else
    // null, and the general path below takes over.
    uint8_t* in_current_block(size_t count) const {
        const Block* block = file->current;
        if (!block) return nullptr;
        const int64_t offset = position - block->start();
        if (offset < 0 || offset + int64_t(count) > int64_t(kBlockSize)) return nullptr;
        return const_cast<uint8_t*>(block->bytes) + offset;
    }

    // Reads bytes as that many single-byte reads would; returns how many the file held.
    size_t read(uint8_t* dest, size_t count) {
        const size_t taken = file->read_at(position, dest, count);
        position += int64_t(taken);
        at_end = taken < count;
        return taken;
    }

    // The little-endian value of count bytes; bytes past the end count as 0 and set the flag.
    template <int count>
    uint32_t read_value() {
        uint8_t bytes[4];
        const uint8_t* from = in_current_block(size_t(count));
        if (from && position + count <= file->length) {
            position += count;
            at_end = false;
        } else {
            read(bytes, size_t(count));
            from = bytes;
        }
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) value |= uint32_t(from[i]) << (8 * i);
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
        file->written = true;
        file->write_at(position, src, fits);
        position += int64_t(fits);
        at_end = false;
        if (fits < count) fail_too_long();
    }

    [[noreturn]] void fail_too_long() const {
        fail_on_file("Disk full", "write", file->name, "the file would pass 2147483647 bytes");
    }

    // A word or long is written whole or not at all.
    template <int count>
    void write_value(uint32_t value) {
        uint8_t bytes[4];
        for (int i = 0; i < count; ++i) bytes[i] = uint8_t(value >> (8 * i));
        // Not past the end: a gap may need its zeros written.
        uint8_t* to =
            file->read_only || position > file->length ? nullptr : in_current_block(size_t(count));
        if (!to || position + count > int64_t(kLongestFile)) {
            if (writable(size_t(count)) < size_t(count)) fail_too_long();
            write(bytes, size_t(count));
            return;
        }
        std::memcpy(to, bytes, size_t(count));
        const size_t offset = size_t(to - file->current->bytes);
        file->current->mark_dirty(offset, offset + size_t(count));
        file->written = true;
        position += count;
        file->length = std::max(file->length, position);
        at_end = false;
    }
};

Channels::Channels() = default;

Channels::~Channels() { abandon_all(); }

void Channels::set_durable(bool durable) { durable_ = durable; }

namespace {
[[noreturn, gnu::noinline]] void fail_not_open(int channel) {
    fail("Bad file number", "channel " + std::to_string(channel),
         "channel " + std::to_string(channel) + " is not open");
}
}  // namespace

Channels::Channel& Channels::open_channel(int channel) {
    if (channel < 1 || channel > kLastChannel || !channel_[channel]) fail_not_open(channel);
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
    if (std::none_of(std::begin(channel_), std::end(channel_),
                     [](const std::unique_ptr<Channel>& open) { return bool(open); }))
        return nullptr;
    struct stat st;
    bool exists = ::stat(path.c_str(), &st) == 0;
    for (const auto& open : channel_) {
        if (!open) continue;
        const OpenFile& file = *open->file;
        bool same = file.is_pending()
                        ? file.pending.target == path
                        : exists && file.device == st.st_dev && file.inode == st.st_ino;
        if (same) return open->file;
    }
    return nullptr;
}

void Channels::open_file(const std::string& name, int channel) {
    check_free(channel, name);
    std::string path = resolve_file_name(name);

    if (std::shared_ptr<OpenFile> open = find_open(path)) {
        // Reading a file whose replacement is pending would see content about to vanish.
        if (open->is_pending())
            fail_on_file("File already open", "open", name, "is being replaced on a channel");
        channel_[channel] = std::make_unique<Channel>(Channel{std::move(open)});
        return;
    }

    auto file = std::make_shared<OpenFile>();
    file->name = name;
    file->fd = open_nonblocking(path, O_RDWR | O_CREAT);
    if (file->fd < 0 && is_access_error(errno)) {
        int write_error = errno;
        file->fd = open_nonblocking(path, O_RDONLY);
        if (file->fd < 0) fail_with_errno(write_error, "open", name);
        file->read_only = true;
    }
    if (file->fd < 0) fail_with_errno(errno, "open", name);
    file->take_size();
    channel_[channel] = std::make_unique<Channel>(Channel{std::move(file)});
}

bool Channels::open_existing(const std::string& name, int channel) {
    check_free(channel, name);
    struct stat st;
    if (::stat(resolve_file_name(name).c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return false;
    open_file(name, channel);
    return true;
}

void Channels::open_emptied(const std::string& name, int channel) {
    check_free(channel, name);
    std::string path = resolve_file_name(name);
    // Another channel may hold the file's bytes, or be reading it as the input.
    if (find_open(path)) fail_on_file("File already open", "open", name, "is open on a channel");

    auto file = std::make_shared<OpenFile>();
    file->name = name;
    file->fd = open_nonblocking(path, O_RDWR | O_CREAT);
    if (file->fd < 0) fail_with_errno(errno, "open", name);
    file->take_size();
    file->stale_end = file->length;
    file->emptied = true;
    file->length = 0;
    channel_[channel] = std::make_unique<Channel>(Channel{std::move(file)});
}

void Channels::open_replacement(const std::string& name, int channel) {
    open_pending_file(name, channel, false);
}

void Channels::open_rewrite(const std::string& name, int channel) {
    open_pending_file(name, channel, true);
}

void Channels::open_pending_file(const std::string& name, int channel, bool copy_old,
                                 bool exact_name) {
    check_free(channel, name);
    struct stat st;
    bool old_exists;
    std::string target =
        replaced_file(exact_name ? name : resolve_file_name(name), &st, &old_exists);
    if (find_open(target)) fail_on_file("File already open", "open", name, "is open on a channel");

    // An old file passes on its permissions (and to a rewrite its bytes); it must be a file
    // that may be written.
    if (old_exists) {
        check_regular(st, name);
        if (::access(target.c_str(), W_OK) != 0) fail_with_errno(errno, "open", name);
    }
    const mode_t mode = old_exists ? st.st_mode & 07777 : 0666 & ~process_umask();

    auto file = std::make_shared<OpenFile>();
    file->name = name;
    file->pending.target = target;
    file->pending.replaces = old_exists;
    file->in_place = false;
    file->fd = open_pending(file->pending, mode, process_umask());
    // A folder that takes no new file still lets a file that may be written change in place.
    if (file->fd < 0 && errno == EACCES && copy_old && old_exists) return open_file(name, channel);
    if (file->fd < 0) fail_with_errno(errno, "open", name);
    if (old_exists && copy_old) file->copy_from(target);
    channel_[channel] = std::make_unique<Channel>(Channel{std::move(file)});
}

void Channels::close_file(int channel) {
    open_channel(channel);
    std::shared_ptr<OpenFile> file = std::move(channel_[channel]->file);
    channel_[channel].reset();
    if (file.use_count() == 1)
        file->finish(durable_);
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
        // Pending contents go with their OpenFile, and the old file stays.
        if (file->is_pending()) continue;
        try {
            file->write_back_and_cut();
        } catch (const Failure&) {
            // The report of the first failure is already on its way; this one adds nothing.
        }
    }
}

const std::string& Channels::file_name(int channel) { return open_channel(channel).file->name; }

int32_t Channels::file_length(int channel) { return int32_t(open_channel(channel).file->length); }

bool Channels::at_end(int channel) { return open_channel(channel).at_end; }

int Channels::read_byte(int channel) { return int(open_channel(channel).read_value<1>()); }
int Channels::read_byte(int channel, int32_t position) {
    return int(positioned(channel, position).read_value<1>());
}
int16_t Channels::read_word(int channel) { return int16_t(open_channel(channel).read_value<2>()); }
int16_t Channels::read_word(int channel, int32_t position) {
    return int16_t(positioned(channel, position).read_value<2>());
}
int32_t Channels::read_long(int channel) { return int32_t(open_channel(channel).read_value<4>()); }
int32_t Channels::read_long(int channel, int32_t position) {
    return int32_t(positioned(channel, position).read_value<4>());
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
    open.write_value<1>(uint32_t(checked_byte(value, open.file->name)));
}
void Channels::write_byte(int channel, int32_t position, int value) {
    checked_byte(value, open_channel(channel).file->name);
    positioned(channel, position).write_value<1>(uint32_t(value));
}
void Channels::write_word(int channel, int value) {
    open_channel(channel).write_value<2>(uint32_t(value) & 0xFFFF);
}
void Channels::write_word(int channel, int32_t position, int value) {
    positioned(channel, position).write_value<2>(uint32_t(value) & 0xFFFF);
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

void Channels::read_words(int channel, std::span<int16_t> words) {
    Channel& open = open_channel(channel);
    if (words.empty()) return;
    // The bytes land where the words go, then each pair becomes its word in place. Missing
    // bytes read 0, as they do for read_word.
    uint8_t* bytes = reinterpret_cast<uint8_t*>(words.data());
    open.read(bytes, 2 * words.size());
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = int16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
}

void Channels::write_words(int channel, std::span<const int16_t> words) {
    Channel& open = open_channel(channel);
    std::array<uint8_t, 4096> bytes;
    for (size_t done = 0; done < words.size();) {
        const size_t count = std::min(words.size() - done, bytes.size() / 2);
        for (size_t i = 0; i < count; ++i) {
            bytes[2 * i] = uint8_t(words[done + i]);
            bytes[2 * i + 1] = uint8_t(uint16_t(words[done + i]) >> 8);
        }
        // A word is written whole or not at all.
        const size_t fits = open.writable(2 * count) & ~size_t(1);
        if (fits > 0) open.write(bytes.data(), fits);
        if (fits < 2 * count) open.fail_too_long();
        done += count;
    }
}

int Channels::free_channel() const { return free_channel_for(std::string()); }

int Channels::free_channel_for(const std::string& name) const {
    for (int channel = 1; channel <= kLastChannel; ++channel)
        if (!channel_[channel]) return channel;
    if (name.empty()) fail("Too many files", "open", "channels 1..3 are all open");
    fail_on_file("Too many files", "open", name, "channels 1..3 are all open");
}

int32_t Channels::read_file(const std::string& name, std::span<uint8_t> bytes) {
    const int channel = free_channel_for(name);
    open_file(name, channel);
    read_bytes(channel, bytes);
    const int32_t length = file_length(channel);
    close_file(channel);
    return length;
}

int32_t Channels::read_file(const std::string& name, std::span<int16_t> words) {
    const int channel = free_channel_for(name);
    open_file(name, channel);
    read_words(channel, words);
    const int32_t length = file_length(channel);
    close_file(channel);
    return length;
}

void Channels::replace_file(const std::string& name, std::span<const uint8_t> bytes) {
    replace_with_bytes(name, bytes, false);
}

void Channels::replace_file_exactly(const std::string& name, std::span<const uint8_t> bytes) {
    replace_with_bytes(name, bytes, true);
}

void Channels::replace_with_bytes(const std::string& name, std::span<const uint8_t> bytes,
                                  bool exact_name) {
    const int channel = free_channel_for(name);
    open_pending_file(name, channel, false, exact_name);
    write_bytes(channel, bytes);
    close_file(channel);
}

void Channels::replace_file(const std::string& name, std::span<const int16_t> words) {
    const int channel = free_channel_for(name);
    open_replacement(name, channel);
    write_words(channel, words);
    close_file(channel);
}

void Channels::rewrite_file(const std::string& name, std::span<const uint8_t> bytes) {
    const int channel = free_channel_for(name);
    open_rewrite(name, channel);
    write_bytes(channel, bytes);
    close_file(channel);
}

void Channels::rewrite_file(const std::string& name, std::span<const int16_t> words) {
    const int channel = free_channel_for(name);
    open_rewrite(name, channel);
    write_words(channel, words);
    close_file(channel);
}
