// Batch conversion, whole process: `mosaiko BATCH6 PIC` on an 8 x 8 PCX (the fixed cost), on
// a 1024 x 512 PCX with 511 distinct tiles (8192 tiles, the largest picture the map holds),
// on the same picture as an indexed PNG and on a 256 x 160 PCX. Beside each, two references
// measured in the same run: an empty C++ program, and the lower bound (a program that only
// reads the picture and writes files of the sizes mosaiko leaves). All programs take turns,
// so that a change in the machine's load meets them alike. Prints each one's median wall
// time and mosaiko's peak memory (maximum resident set), and the ratios against the goals:
// the 8 x 8 picture at most 1.5 times the empty program; the 1024 x 512 pictures at most 4
// times the lower bound and under 6 MiB.
#include <fcntl.h>
#include <spawn.h>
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

// Runs the program (with `launcher` in front when not empty) in its folder, with standard
// output to `out`; a failure ends the benchmark.
void spawn(const Program& program, const std::string& launcher, const char* out) {
    std::vector<std::string> words = program.argv;
    if (!launcher.empty()) words.insert(words.begin(), launcher);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    fs::current_path(program.folder);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    int status = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
        waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", program.label.c_str());
        std::exit(1);
    }
}

// One run: wall time in ms.
double run(const Program& program) {
    const auto start = std::chrono::steady_clock::now();
    spawn(program, "", "/dev/null");
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The most memory the program's process held over a few runs, in KiB.
long peak_kib(const Program& program) {
    const fs::path out = fs::temp_directory_path() / ("mosaiko-peak-" + std::to_string(getpid()));
    long peak = 0;
    for (int i = 0; i < 3; ++i) {
        spawn(program, PEAK_MEMORY_BIN, out.c_str());
        long kib = 0;
        std::ifstream(out) >> kib;
        peak = std::max(peak, kib);
    }
    fs::remove(out);
    return peak;
}

// The files a batch conversion leaves: the outputs users keep, then the scratch files.
const char* const outputs[] = {"map.g", "blocks.g",    "blocks.t", "map.t",
                               "pal.g", "gblocks.tmp", "gmap.tmp"};
constexpr int kept_outputs = 5;

// mosaiko on the picture, the lower bound writing what that run left, and the same with the
// kept outputs replaced whole (the least a crash-safe converter must add).
struct Conversion {
    std::string what;
    Program mosaiko, bound, replacing_bound;
};

// lower_bound on the picture in its own folder, with the sizes of the files in `made`.
Program bound_run(const std::string& label, const fs::path& folder, const std::string& name,
                  const Bytes& picture, const fs::path& made, bool replacing) {
    fs::create_directories(folder);
    write_file(folder / name, picture);
    Program bound{label, {LOWER_BOUND_BIN, name}, folder};
    for (int i = 0; i < int(std::size(outputs)); ++i)
        bound.argv.push_back(std::string(replacing && i < kept_outputs ? "+" : "") + outputs[i] +
                             "=" + std::to_string(fs::file_size(made / outputs[i])));
    return bound;
}

Conversion conversion(const fs::path& root, const std::string& what, const std::string& name,
                      const Bytes& picture) {
    const fs::path folder = root / name;
    fs::create_directories(folder);
    write_file(folder / name, picture);
    Program mosaiko{"mosaiko BATCH6 " + what, {MOSAIKO_BIN, "BATCH6" + name}, folder};
    run(mosaiko);
    return {
        what, std::move(mosaiko),
        bound_run("lower bound " + what, folder / "bound", name, picture, folder, false),
        bound_run("  kept outputs replaced", folder / "replacing", name, picture, folder, true)};
}

void print_time(const Program& program) {
    std::printf("%-34s median %7.3f ms (min %7.3f, max %7.3f)\n", program.label.c_str(),
                program.median(), program.times.front(), program.times.back());
}

// " (goal ...: ok)" or " (goal ...: MISSED)".
std::string goal(bool met, const char* what) {
    return std::string(" (goal ") + what + ": " + (met ? "ok" : "MISSED") + ")";
}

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
    for (Conversion& c : conversions)
        programs.insert(programs.end(), {&c.mosaiko, &c.bound, &c.replacing_bound});
    for (Program* program : programs) run(*program);  // warm the caches
    for (int i = 0; i < rounds; ++i)
        for (Program* program : programs) program->times.push_back(run(*program));
    for (Program* program : programs) std::sort(program->times.begin(), program->times.end());
    for (Conversion& c : conversions) c.mosaiko.peak_kib = peak_kib(c.mosaiko);

    std::printf("%d rounds, taking turns; 511 distinct tiles in each picture\n", rounds);
    for (const Program* program : programs) print_time(*program);
    std::printf("\n");
    for (const Conversion& c : conversions) {
        const double to_empty = c.mosaiko.median() / empty.median();
        const double to_bound = c.mosaiko.median() / c.bound.median();
        const double to_replacing = c.mosaiko.median() / c.replacing_bound.median();
        const double peak_mib = double(c.mosaiko.peak_kib) / 1024;
        const bool fixed_cost = c.what == "8 x 8 PCX", largest = c.what.starts_with("1024");
        std::printf("%s:\n  %5.2fx the empty program%s\n", c.what.c_str(), to_empty,
                    fixed_cost ? goal(to_empty <= 1.5, "<= 1.5x").c_str() : "");
        std::printf("  %5.2fx the lower bound%s, %4.2fx it with the kept outputs replaced\n",
                    to_bound, largest ? goal(to_bound <= 4, "<= 4x").c_str() : "", to_replacing);
        std::printf("  peak %.2f MiB%s\n", peak_mib,
                    largest ? goal(peak_mib < 6, "< 6 MiB").c_str() : "");
    }
    std::printf("PNG / PCX for 1024 x 512: %.2f\n",
                conversions[2].mosaiko.median() / conversions[1].mosaiko.median());
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(root);
}
