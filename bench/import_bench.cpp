// Batch conversion, whole process: `mosaiko BATCH6 PIC.PCX` on a 1024 x 512 PCX with 511
// distinct tiles (8192 tiles, the largest picture the map holds) and on a 256 x 160 one.
// Prints the median wall time of several runs and the peak memory (maximum resident set);
// the goal for the large picture is under 30 ms and under 16 MiB.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int rounds = 11;

// An uncompressed PCX (encoding 0) whose tile n (reading order) shows pattern n % distinct.
void write_pcx(const fs::path& file, int width, int height, int distinct) {
    std::vector<uint8_t> bytes(128, 0);
    bytes[0] = 10, bytes[1] = 5, bytes[3] = 8, bytes[65] = 1;
    bytes[8] = uint8_t((width - 1) & 0xFF), bytes[9] = uint8_t((width - 1) >> 8);
    bytes[10] = uint8_t((height - 1) & 0xFF), bytes[11] = uint8_t((height - 1) >> 8);
    bytes[66] = uint8_t(width & 0xFF), bytes[67] = uint8_t(width >> 8);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int tile = ((y / 8) * (width / 8) + x / 8) % distinct;
            const int k = (y % 8) * 8 + x % 8;
            bytes.push_back(uint8_t(k == 0   ? tile & 0xFF
                                    : k == 1 ? tile >> 8
                                             : (tile * 7 + k) & 63));
        }
    }
    bytes.push_back(0x0C);
    for (int i = 0; i < 768; ++i) bytes.push_back(uint8_t(i * 5));
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

struct Run {
    double ms;
    long peak_kib;
};

Run run_batch(const fs::path& folder, const std::string& picture) {
    const std::string keyword = "BATCH6" + picture;
    char* argv[] = {const_cast<char*>(MOSAIKO_BIN), const_cast<char*>(keyword.c_str()), nullptr};
    fs::current_path(folder);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    int status = -1;
    rusage usage{};
    if (posix_spawn(&pid, MOSAIKO_BIN, nullptr, nullptr, argv, environ) == 0)
        wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "mosaiko %s failed\n", keyword.c_str());
        std::exit(1);
    }
    return {std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss};
}

void measure(const fs::path& folder, const char* picture, int width, int height, int distinct) {
    write_pcx(folder / picture, width, height, distinct);
    run_batch(folder, picture);  // warm the page cache
    std::vector<double> times;
    long peak = 0;
    for (int i = 0; i < rounds; ++i) {
        const Run run = run_batch(folder, picture);
        times.push_back(run.ms);
        peak = std::max(peak, run.peak_kib);
    }
    std::sort(times.begin(), times.end());
    std::printf(
        "%4d x %3d, %3d distinct tiles: median %6.2f ms (min %6.2f, max %6.2f), peak %5.2f MiB\n",
        width, height, distinct, times[rounds / 2], times.front(), times.back(),
        double(peak) / 1024);
}

}  // namespace

int main() {
    const fs::path folder =
        fs::temp_directory_path() / ("mosaiko-import-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    measure(folder, "BIG.PCX", 1024, 512, 511);
    measure(folder, "SMALL.PCX", 256, 160, 511);
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);
    std::printf("goal for 1024 x 512: median under 30 ms, peak under 16 MiB\n");
}
