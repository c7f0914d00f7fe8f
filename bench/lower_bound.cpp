// What no converter can beat: reads the picture whole and leaves files of the sizes a batch
// conversion leaves, each written once from memory, in place, the cheapest way ext4 offers
// (no emptying first). import_bench measures mosaiko against it. A name written +NAME=SIZE is
// replaced whole instead, as the outputs users keep must be: unnamed new contents linked
// under a hidden name, exchanged with the old file, the old file removed.
//   usage: lower_bound PICTURE [+]NAME=SIZE...
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool read_whole(const char* name) {
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) return false;
    std::vector<char> bytes(size_t(st.st_size));
    const bool read = ::read(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    ::close(fd);
    return read;
}

bool write_in_place(const std::string& name, const std::vector<char>& zeros, size_t size) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool written =
        ::pwrite(fd, zeros.data(), size, 0) == ssize_t(size) && ::ftruncate(fd, off_t(size)) == 0;
    return ::close(fd) == 0 && written;
}

bool replace_whole(const std::string& name, const std::vector<char>& zeros, size_t size) {
    const int fd = ::open(".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const std::string hidden = "." + name + "." + std::to_string(getpid());
    if (::pwrite(fd, zeros.data(), size, 0) != ssize_t(size) ||
        ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, hidden.c_str(), AT_SYMLINK_FOLLOW) != 0)
        return false;
    // The first run finds no old file to exchange with.
    const bool replaced =
        ::renameat2(AT_FDCWD, hidden.c_str(), AT_FDCWD, name.c_str(), RENAME_EXCHANGE) == 0
            ? ::unlink(hidden.c_str()) == 0
            : errno == ENOENT && ::rename(hidden.c_str(), name.c_str()) == 0;
    return ::close(fd) == 0 && replaced;
}

struct File {
    std::string name;
    size_t size;
    bool replaced;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || !read_whole(argv[1])) {
        std::fprintf(stderr, "lower_bound: cannot read the picture\n");
        return 1;
    }
    std::vector<File> files;
    size_t largest = 0;
    for (int i = 2; i < argc; ++i) {
        const bool replaced = argv[i][0] == '+';
        const char* name = argv[i] + (replaced ? 1 : 0);
        const char* equals = std::strchr(name, '=');
        if (!equals) return 1;
        files.push_back({std::string(name, size_t(equals - name)),
                         std::strtoul(equals + 1, nullptr, 10), replaced});
        largest = std::max(largest, files.back().size);
    }
    const std::vector<char> zeros(largest);
    for (const File& file : files) {
        const bool written = file.replaced ? replace_whole(file.name, zeros, file.size)
                                           : write_in_place(file.name, zeros, file.size);
        if (!written) {
            std::fprintf(stderr, "lower_bound: cannot write %s\n", file.name.c_str());
            return 1;
        }
    }
}
