// What no converter can beat: reads the picture whole and leaves files of the sizes a batch
// conversion leaves, each written once from memory, in place, the cheapest way ext4 offers
// (no crash-safe replacement, no emptying first). import_bench measures mosaiko against it.
//   usage: lower_bound PICTURE NAME=SIZE...
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

bool write_file(const std::string& name, const std::vector<char>& zeros, size_t size) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool written =
        ::pwrite(fd, zeros.data(), size, 0) == ssize_t(size) && ::ftruncate(fd, off_t(size)) == 0;
    return ::close(fd) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || !read_whole(argv[1])) {
        std::fprintf(stderr, "lower_bound: cannot read the picture\n");
        return 1;
    }
    struct File {
        std::string name;
        size_t size;
    };
    std::vector<File> files;
    size_t largest = 0;
    for (int i = 2; i < argc; ++i) {
        const char* equals = std::strchr(argv[i], '=');
        if (!equals) return 1;
        files.push_back({std::string(argv[i], size_t(equals - argv[i])),
                         std::strtoul(equals + 1, nullptr, 10)});
        largest = std::max(largest, files.back().size);
    }
    const std::vector<char> zeros(largest);
    for (const File& file : files) {
        if (!write_file(file.name, zeros, file.size)) {
            std::fprintf(stderr, "lower_bound: cannot write %s\n", file.name.c_str());
            return 1;
        }
    }
}
