#include "pending_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "file_name.h"

namespace {

// The hidden name of the target's pending contents: ".map.g." and a suffix that tells
// attempts apart.
std::string hidden_prefix(const std::string& target) {
    const std::string base = target.substr(target.find_last_of('/') + 1).substr(0, 100);
    return folder_of(target) + "/." + base + ".";
}

// Where the file system has no unnamed files.
int open_named(PendingFile& file) {
    std::string temp = hidden_prefix(file.target) + "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd >= 0) file.temp = temp;
    return fd;
}

// Gives the unnamed file fd a hidden name beside the target; linking through /proc needs no
// privilege, unlike linking the descriptor itself.
bool link_hidden(PendingFile& file, int fd) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const std::string prefix = hidden_prefix(file.target) + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = prefix + std::to_string(attempt);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            file.temp = temp;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// Puts the file under the hidden name in the target's place; the hidden name lives only
// until then. Exchanging the two names and then removing the old file costs far less on ext4
// than a rename over it, which writes the new contents out at once.
bool replace_target(PendingFile& file) {
    if (::renameat2(AT_FDCWD, file.temp.c_str(), AT_FDCWD, file.target.c_str(), RENAME_EXCHANGE) ==
        0) {
        ::unlink(file.temp.c_str());  // now the old file
        file.temp.clear();
        return true;
    }
    // No target to exchange with, or a file system that cannot exchange.
    const bool may_rename = errno == ENOENT || errno == EINVAL || errno == ENOSYS;
    if (!may_rename || ::rename(file.temp.c_str(), file.target.c_str()) != 0) {
        drop_pending(file);
        return false;
    }
    file.temp.clear();
    return true;
}

bool sync_folder(const std::string& target) {
    const int fd = ::open(folder_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    const int error_number = errno;
    ::close(fd);
    errno = error_number;
    return synced;
}

}  // namespace

int open_pending(PendingFile& file, mode_t mode, mode_t umask_bits) {
    int fd = ::open(folder_of(file.target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    // The umask must not narrow the permissions the old file had (a named file starts 0600).
    bool mode_set = fd >= 0 && (mode & umask_bits) == 0;
    // Kernels without O_TMPFILE see a folder opened for writing.
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
        fd = open_named(file);
    if (fd < 0) return -1;
    if (!mode_set && ::fchmod(fd, mode) != 0) {
        const int error_number = errno;
        ::close(fd);
        drop_pending(file);
        errno = error_number;
        return -1;
    }
    return fd;
}

bool put_in_place(PendingFile& file, int fd, bool durable) {
    if (durable && ::fdatasync(fd) != 0) return false;
    // A new file takes its name in one step; over an old one it goes in by exchange.
    if (file.temp.empty() && file.replaces && !link_hidden(file, fd)) return false;
    if (file.temp.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        const bool linked =
            ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, file.target.c_str(), AT_SYMLINK_FOLLOW) == 0;
        if (!linked && (errno != EEXIST || !link_hidden(file, fd))) return false;
    }
    if (!file.temp.empty() && !replace_target(file)) return false;
    return !durable || sync_folder(file.target);
}

void drop_pending(PendingFile& file) noexcept {
    const int error_number = errno;  // the reason of the failure that drops it
    if (!file.temp.empty()) ::unlink(file.temp.c_str());
    file.temp.clear();
    errno = error_number;
}
