// Batch conversion, whole process: `mosaiko BATCH6 PIC.PCX` on a 1024 x 512 PCX with 511
// distinct tiles (8192 tiles, the largest picture the map holds) and on a 256 x 160 one, and
// the same 1024 x 512 picture as an indexed PNG. Prints the median wall time of several runs
// and the peak memory (maximum resident set); the goal for the large picture is under 30 ms
// and under 16 MiB, and for the PNG at most 1.3 times the time of the PCX.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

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

using Bytes = std::vector<uint8_t>;

// The pixel at (x, y) of a picture whose tile n (reading order) shows pattern n % distinct.
uint8_t pattern_pixel(int x, int y, int width, int distinct) {
    const int tile = ((y / 8) * (width / 8) + x / 8) % distinct;
    const int k = (y % 8) * 8 + x % 8;
    return uint8_t(k == 0 ? tile & 63 : k == 1 ? tile >> 6 : (tile * 7 + k) & 63);
}

uint8_t colour_component(int i) { return uint8_t(i * 5); }

void write_file(const fs::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// An uncompressed PCX (encoding 0).
void write_pcx(const fs::path& file, int width, int height, int distinct) {
    Bytes bytes(128, 0);
    bytes[0] = 10, bytes[1] = 5, bytes[3] = 8, bytes[65] = 1;
    bytes[8] = uint8_t((width - 1) & 0xFF), bytes[9] = uint8_t((width - 1) >> 8);
    bytes[10] = uint8_t((height - 1) & 0xFF), bytes[11] = uint8_t((height - 1) >> 8);
    bytes[66] = uint8_t(width & 0xFF), bytes[67] = uint8_t(width >> 8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bytes.push_back(pattern_pixel(x, y, width, distinct));
    bytes.push_back(0x0C);
    for (int i = 0; i < 768; ++i) bytes.push_back(colour_component(i));
    write_file(file, bytes);
}

void put_chunk(Bytes& png, const char* type, const Bytes& data) {
    Bytes chunk = {uint8_t(data.size() >> 24), uint8_t(data.size() >> 16),
                   uint8_t(data.size() >> 8), uint8_t(data.size())};
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    const uint32_t crc = uint32_t(crc32(0, chunk.data() + 4, uInt(chunk.size() - 4)));
    for (int shift : {24, 16, 8, 0}) chunk.push_back(uint8_t(crc >> shift));
    png.insert(png.end(), chunk.begin(), chunk.end());
}

// The same picture as an 8-bit indexed PNG, compressed as image tools do by default.
void write_png(const fs::path& file, int width, int height, int distinct) {
    Bytes rows;
    for (int y = 0; y < height; ++y) {
        rows.push_back(0);  // filter: none
        for (int x = 0; x < width; ++x) rows.push_back(pattern_pixel(x, y, width, distinct));
    }
    uLongf size = compressBound(uLong(rows.size()));
    Bytes data(size);
    compress2(data.data(), &size, rows.data(), uLong(rows.size()), Z_DEFAULT_COMPRESSION);
    data.resize(size);
    Bytes palette;
    for (int i = 0; i < 768; ++i) palette.push_back(colour_component(i));
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    put_chunk(png, "IHDR",
              {uint8_t(width >> 24), uint8_t(width >> 16), uint8_t(width >> 8), uint8_t(width),
               uint8_t(height >> 24), uint8_t(height >> 16), uint8_t(height >> 8), uint8_t(height),
               8, 3, 0, 0, 0});
    put_chunk(png, "PLTE", palette);
    put_chunk(png, "IDAT", data);
    put_chunk(png, "IEND", {});
    write_file(file, png);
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

struct Picture {
    const char* name;
    int width, height;
    std::vector<double> times;
    long peak_kib = 0;
};

// Runs every picture `rounds` times, taking turns, so that a change in the machine's load
// meets them all alike; then prints each one's median, spread and peak memory.
void measure(const fs::path& folder, std::vector<Picture>& pictures) {
    for (const Picture& picture : pictures) run_batch(folder, picture.name);  // warm the cache
    for (int i = 0; i < rounds; ++i)
        for (Picture& picture : pictures) {
            const Run run = run_batch(folder, picture.name);
            picture.times.push_back(run.ms);
            picture.peak_kib = std::max(picture.peak_kib, run.peak_kib);
        }
    for (Picture& p : pictures) {
        std::sort(p.times.begin(), p.times.end());
        std::printf(
            "%-9s %4d x %3d, 511 distinct tiles: median %6.2f ms (min %6.2f, max %6.2f), "
            "peak %5.2f MiB\n",
            p.name, p.width, p.height, p.times[rounds / 2], p.times.front(), p.times.back(),
            double(p.peak_kib) / 1024);
    }
}

double median(const Picture& picture) { return picture.times[rounds / 2]; }

}  // namespace

int main() {
    const fs::path folder =
        fs::temp_directory_path() / ("mosaiko-import-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    write_pcx(folder / "BIG.PCX", 1024, 512, 511);
    write_png(folder / "BIG.PNG", 1024, 512, 511);
    write_pcx(folder / "SMALL.PCX", 256, 160, 511);
    std::vector<Picture> pictures = {
        {"BIG.PCX", 1024, 512, {}}, {"BIG.PNG", 1024, 512, {}}, {"SMALL.PCX", 256, 160, {}}};
    measure(folder, pictures);
    std::printf("PNG / PCX for 1024 x 512: %.2f (goal: at most 1.30)\n",
                median(pictures[1]) / median(pictures[0]));
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);
    std::printf("goal for 1024 x 512: median under 30 ms, peak under 16 MiB\n");
}
