#include "channels.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "failure.h"

namespace {

constexpr int kLastChannel = 3;

[[noreturn]] void fail_with_errno(int error_number) { fail(file_error_message(error_number)); }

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

}  // namespace

// One open file: its whole content and the range not yet written back. Channels that open
// the same file share one OpenFile, so every channel reads what another wrote.
struct Channels::OpenFile {
    std::string path;      // as found on disk; for a replacement, the temporary file
    std::string replaces;  // a replacement's final name, else empty
    int fd = -1;
    bool read_only = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::vector<uint8_t> bytes;
    size_t dirty_begin = SIZE_MAX;
    size_t dirty_end = 0;

    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }

    void mark_dirty(size_t begin, size_t end) {
        dirty_begin = std::min(dirty_begin, begin);
        dirty_end = std::max(dirty_end, end);
    }

    // Writes the changed bytes to the file; fails with the system's reason.
    void write_back() {
        while (dirty_begin < dirty_end) {
            ssize_t n = ::pwrite(fd, bytes.data() + dirty_begin, dirty_end - dirty_begin,
                                 off_t(dirty_begin));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) fail_with_errno(n < 0 ? errno : ENOSPC);
            dirty_begin += size_t(n);
        }
        dirty_begin = SIZE_MAX;
        dirty_end = 0;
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
            if (status != 0) fail_with_errno(errno);
            if (::rename(path.c_str(), replaces.c_str()) != 0) fail_with_errno(errno);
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

    void read_content() {
        struct stat st;
        if (::fstat(fd, &st) != 0) fail_with_errno(errno);
        if (!S_ISREG(st.st_mode)) fail("Path/File access error");
        device = st.st_dev;
        inode = st.st_ino;
        // Read to the end rather than trusting the size: the file may change meanwhile.
        bytes.resize(size_t(st.st_size) + 1);
        size_t done = 0;
        for (;;) {
            if (done == bytes.size()) bytes.resize(bytes.size() * 2);
            ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, off_t(done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) fail_with_errno(errno);
            if (n == 0) break;
            done += size_t(n);
        }
        bytes.resize(done);
    }
};

struct Channels::Channel {
    std::shared_ptr<OpenFile> file;
    int64_t position = 0;  // 0-based here; callers give 1-based positions
    bool at_end = false;

    // The little-endian value of count bytes; bytes past the end count as 0 and set the flag.
    uint32_t read(int count) {
        const std::vector<uint8_t>& bytes = file->bytes;
        int64_t left = std::max<int64_t>(0, int64_t(bytes.size()) - position);
        int taken = int(std::min<int64_t>(count, left));
        uint32_t value = 0;
        for (int i = 0; i < taken; ++i) value |= uint32_t(bytes[size_t(position) + i]) << (8 * i);
        position += taken;
        at_end = taken < count;
        return value;
    }

    void write(uint32_t value, int count) {
        if (file->read_only) fail("Path/File access error");
        std::vector<uint8_t>& bytes = file->bytes;
        size_t begin = size_t(position);
        size_t end = begin + size_t(count);
        if (end > kLongestFile) fail("Disk full");
        if (end > bytes.size()) bytes.resize(end);
        for (int i = 0; i < count; ++i) bytes[begin + i] = uint8_t(value >> (8 * i));
        file->mark_dirty(begin, end);
        position = int64_t(end);
        at_end = false;
    }
};

Channels::Channels() = default;

Channels::~Channels() { abandon_all(); }

Channels::Channel& Channels::open_channel(int channel) {
    if (channel < 1 || channel > kLastChannel || !channel_[channel]) fail("Bad file number");
    return *channel_[channel];
}

Channels::Channel& Channels::positioned(int channel, int32_t position) {
    Channel& open = open_channel(channel);
    if (position < 1) fail("Bad record number");
    open.position = int64_t(position) - 1;
    return open;
}

void Channels::check_free(int channel) const {
    if (channel < 1 || channel > kLastChannel) fail("Bad file number");
    if (channel_[channel]) fail("File already open");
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
    check_free(channel);
    if (name.empty()) fail("Bad file name");
    std::string path = resolve_file_name(name);

    if (std::shared_ptr<OpenFile> open = find_open(path)) {
        // Reading a file whose replacement is pending would see content about to vanish.
        if (!open->replaces.empty()) fail("File already open");
        channel_[channel] = std::make_unique<Channel>(Channel{std::move(open)});
        return;
    }

    auto file = std::make_shared<OpenFile>();
    file->path = path;
    file->fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (file->fd < 0 && is_access_error(errno)) {
        int write_error = errno;
        file->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (file->fd < 0) fail_with_errno(write_error);
        file->read_only = true;
    }
    if (file->fd < 0) fail_with_errno(errno);
    file->read_content();
    channel_[channel] = std::make_unique<Channel>(Channel{std::move(file)});
}

void Channels::open_replacement(const std::string& name, int channel) {
    check_free(channel);
    if (name.empty()) fail("Bad file name");
    std::string target = replaced_file(resolve_file_name(name));
    if (find_open(target)) fail("File already open");

    mode_t mode;
    struct stat st;
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) fail("Path/File access error");
        if (::access(target.c_str(), W_OK) != 0) fail_with_errno(errno);
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    std::string base = target.substr(target.find_last_of('/') + 1).substr(0, 100);
    std::string temp = folder_of(target) + "/." + base + ".XXXXXX";
    auto file = std::make_shared<OpenFile>();
    file->fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (file->fd < 0) fail_with_errno(errno);
    file->path = temp;
    file->replaces = target;
    if (::fchmod(file->fd, mode) != 0) {
        int error_number = errno;
        file->discard();
        fail_with_errno(error_number);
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
}

void Channels::delete_file(const std::string& name) {
    if (name.empty()) fail("Bad file name");
    std::string path = resolve_file_name(name);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        int error_number = errno;
        struct stat folder;
        bool folder_exists = ::stat(folder_of(path).c_str(), &folder) == 0;
        if (error_number == ENOENT && folder_exists) fail("File not found");
        fail_with_errno(error_number);
    }
    if (S_ISDIR(st.st_mode)) fail("Path/File access error");
    if (find_open(path)) fail("File already open");
    if (::unlink(path.c_str()) != 0) fail_with_errno(errno);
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

int32_t Channels::file_length(int channel) {
    return int32_t(open_channel(channel).file->bytes.size());
}

bool Channels::at_end(int channel) { return open_channel(channel).at_end; }

int Channels::read_byte(int channel) { return int(open_channel(channel).read(1)); }
int Channels::read_byte(int channel, int32_t position) {
    return int(positioned(channel, position).read(1));
}
int16_t Channels::read_word(int channel) { return int16_t(open_channel(channel).read(2)); }
int16_t Channels::read_word(int channel, int32_t position) {
    return int16_t(positioned(channel, position).read(2));
}
int32_t Channels::read_long(int channel) { return int32_t(open_channel(channel).read(4)); }
int32_t Channels::read_long(int channel, int32_t position) {
    return int32_t(positioned(channel, position).read(4));
}

namespace {
int checked_byte(int value) {
    if (value < 0 || value > 255) fail("Illegal function call");
    return value;
}
}  // namespace

void Channels::write_byte(int channel, int value) {
    Channel& open = open_channel(channel);
    open.write(uint32_t(checked_byte(value)), 1);
}
void Channels::write_byte(int channel, int32_t position, int value) {
    checked_byte(value);
    positioned(channel, position).write(uint32_t(value), 1);
}
void Channels::write_word(int channel, int value) {
    open_channel(channel).write(uint32_t(value) & 0xFFFF, 2);
}
void Channels::write_word(int channel, int32_t position, int value) {
    positioned(channel, position).write(uint32_t(value) & 0xFFFF, 2);
}
