// Batch conversion, whole process: `mosaiko BATCH6 PIC` on an 8 x 8 PCX (the fixed cost), on
// a 1024 x 512 PCX with 511 distinct tiles (8192 tiles, the largest picture the map holds),
// on the same picture as an indexed PNG and on a 256 x 160 PCX. Beside each, two references
// measured in the same run: an empty C++ program, and the lower bound (a program that only
// reads the picture and writes files of the sizes mosaiko leaves). All programs take turns,
// so that a change in the machine's load meets them alike. Prints each one's median wall
// time and mosaiko's peak memory (maximum resident set), and the ratios against the goals:
// the 8 x 8 picture at most 1.5 times the empty program; the 1024 x 512 pictures at most 4
// times the lower bound and under 6 MiB.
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
#include <utility>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int rounds = 41;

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
Bytes pcx_file(int width, int height, int distinct) {
    Bytes bytes(128, 0);
    bytes[0] = 10, bytes[1] = 5, bytes[3] = 8, bytes[65] = 1;
    bytes[8] = uint8_t((width - 1) & 0xFF), bytes[9] = uint8_t((width - 1) >> 8);
    bytes[10] = uint8_t((height - 1) & 0xFF), bytes[11] = uint8_t((height - 1) >> 8);
    bytes[66] = uint8_t(width & 0xFF), bytes[67] = uint8_t(width >> 8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bytes.push_back(pattern_pixel(x, y, width, distinct));
    bytes.push_back(0x0C);
    for (int i = 0; i < 768; ++i) bytes.push_back(colour_component(i));
    return bytes;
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
Bytes png_file(int width, int height, int distinct) {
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
    return png;
}

// A program and its arguments, run in a folder of its own.
struct Program {
    Program(std::string what, std::vector<std::string> arguments, fs::path where)
        : label(std::move(what)), argv(std::move(arguments)), folder(std::move(where)) {}

    std::string label;
    std::vector<std::string> argv;
    fs::path folder;
    std::vector<double> times;
    long peak_kib = 0;

    double median() const { return times[times.size() / 2]; }
};

// One run: wall time in ms; the peak memory goes into the program.
double run(Program& program) {
    std::vector<char*> argv;
    for (std::string& arg : program.argv) argv.push_back(arg.data());
    argv.push_back(nullptr);
    fs::current_path(program.folder);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    int status = -1;
    rusage usage{};
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0)
        wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", program.label.c_str());
        std::exit(1);
    }
    program.peak_kib = std::max(program.peak_kib, usage.ru_maxrss);
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// The files a batch conversion leaves, with their sizes, as lower_bound takes them.
const char* const outputs[] = {"map.g", "blocks.g",    "blocks.t", "map.t",
                               "pal.g", "gblocks.tmp", "gmap.tmp"};

// mosaiko on the picture, and the lower bound writing what that run left.
struct Conversion {
    std::string what;
    Program mosaiko, bound;
};

Conversion conversion(const fs::path& root, const std::string& what, const std::string& name,
                      const Bytes& picture) {
    const fs::path folder = root / name;
    fs::create_directories(folder / "bound");
    write_file(folder / name, picture);
    write_file(folder / "bound" / name, picture);
    Program mosaiko{"mosaiko BATCH6 " + what, {MOSAIKO_BIN, "BATCH6" + name}, folder};
    run(mosaiko);
    Program bound{"lower bound " + what, {LOWER_BOUND_BIN, name}, folder / "bound"};
    for (const char* output : outputs)
        bound.argv.push_back(std::string(output) + "=" +
                             std::to_string(fs::file_size(folder / output)));
    return {what, std::move(mosaiko), std::move(bound)};
}

void print_time(const Program& program) {
    std::printf("%-34s median %7.3f ms (min %7.3f, max %7.3f)\n", program.label.c_str(),
                program.median(), program.times.front(), program.times.back());
}

const char* verdict(bool met) { return met ? "ok" : "MISSED"; }

}  // namespace

int main() {
    const fs::path root =
        fs::temp_directory_path() / ("mosaiko-import-bench-" + std::to_string(getpid()));
    fs::create_directories(root);
    std::vector<Conversion> conversions;
    conversions.push_back(conversion(root, "8 x 8 PCX", "TINY.PCX", pcx_file(8, 8, 511)));
    conversions.push_back(conversion(root, "1024 x 512 PCX", "BIG.PCX", pcx_file(1024, 512, 511)));
    conversions.push_back(conversion(root, "1024 x 512 PNG", "BIG.PNG", png_file(1024, 512, 511)));
    conversions.push_back(conversion(root, "256 x 160 PCX", "SMALL.PCX", pcx_file(256, 160, 511)));
    Program empty{"empty C++ program", {EMPTY_BIN}, root};

    std::vector<Program*> programs = {&empty};
    for (Conversion& c : conversions) programs.insert(programs.end(), {&c.mosaiko, &c.bound});
    for (Program* program : programs) run(*program);  // warm the caches
    for (int i = 0; i < rounds; ++i)
        for (Program* program : programs) program->times.push_back(run(*program));
    for (Program* program : programs) std::sort(program->times.begin(), program->times.end());

    std::printf("%d rounds, taking turns; 511 distinct tiles in each picture\n", rounds);
    for (const Program* program : programs) print_time(*program);
    std::printf("\n");
    for (const Conversion& c : conversions) {
        const double to_empty = c.mosaiko.median() / empty.median();
        const double to_bound = c.mosaiko.median() / c.bound.median();
        const double peak_mib = double(c.mosaiko.peak_kib) / 1024;
        std::printf("%-15s %5.2fx the empty program, %5.2fx the lower bound, peak %5.2f MiB",
                    c.what.c_str(), to_empty, to_bound, peak_mib);
        if (c.what == "8 x 8 PCX")
            std::printf("   goal <= 1.5x empty: %s", verdict(to_empty <= 1.5));
        if (c.what.starts_with("1024"))
            std::printf("   goal <= 4x bound, < 6 MiB: %s", verdict(to_bound <= 4 && peak_mib < 6));
        std::printf("\n");
    }
    std::printf("PNG / PCX for 1024 x 512: %.2f\n",
                conversions[2].mosaiko.median() / conversions[1].mosaiko.median());
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(root);
}
