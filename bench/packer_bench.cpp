// nibpack against cat on two 64 MiB inputs (mostly short runs, long runs), whole process
// each: `cat FILE > /dev/null` and nibpack answering from a file, with its AVX-512 path and
// without it (MOSAIKO_NO_AVX512: SSSE3 steps where the processor has them, else a run at a
// time). Prints the best of several runs and the throughput ratio, by wall time and by
// processor time; the goals are nibpack at half of cat's throughput or more with the wide
// path, and at 0.35 without it.
#include <fcntl.h>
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
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr size_t input_bytes = size_t(64) << 20;
constexpr int rounds = 11;

// Words 0..15 in runs of min_run..max_run equal values.
void write_input(const fs::path& file, int min_run, int max_run) {
    std::mt19937 random(1);
    std::vector<uint8_t> bytes;
    bytes.reserve(input_bytes);
    while (bytes.size() < input_bytes) {
        const uint8_t value = uint8_t(random() % 16);
        const int length = min_run + int(random() % unsigned(max_run - min_run + 1));
        for (int i = 0; i < length && bytes.size() < input_bytes; ++i) {
            bytes.push_back(value);
            bytes.push_back(0);
        }
    }
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// One run of the program: wall time, and processor time (user and system) for a machine
// shared with other work, where the wall time measures the neighbours too.
struct Seconds {
    double wall = 1e9, processor = 1e9;
};

// Runs the program with standard input from a file and output discarded; `no_wide` runs it
// with MOSAIKO_NO_AVX512 set.
Seconds run_seconds(const std::vector<std::string>& args, const fs::path& input, bool no_wide) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    std::string switch_off = "MOSAIKO_NO_AVX512=1";
    if (no_wide) env.push_back(switch_off.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    int status = -1;
    rusage usage{};
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) == 0)
        wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", args[0].c_str());
        std::exit(1);
    }
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return {std::chrono::duration<double>(end - start).count(),
            seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

// The best of several runs, each measure on its own.
Seconds best_seconds(const std::vector<std::string>& args, const fs::path& input, bool no_wide) {
    Seconds best;
    for (int i = 0; i < rounds; ++i) {
        const Seconds run = run_seconds(args, input, no_wide);
        best = {std::min(best.wall, run.wall), std::min(best.processor, run.processor)};
    }
    return best;
}

void compare(const char* what, const fs::path& input, const fs::path& answers) {
    const double mib = double(input_bytes) / (1 << 20);
    run_seconds({"cat", input.string()}, "/dev/null", false);  // into the page cache
    const Seconds cat = best_seconds({"cat", input.string()}, "/dev/null", false);
    struct Path {
        const char* name;
        bool no_wide;
        double goal;
    };
    for (const Path& path : {Path{"wide", false, 0.5}, Path{"no-512", true, 0.35}}) {
        const Seconds pack = best_seconds({NIBPACK_BIN}, answers, path.no_wide);
        const double ratio = cat.wall / pack.wall;
        const double processor_ratio = cat.processor / pack.processor;
        std::printf(
            "%-11s %-8s cat %6.1f ms  nibpack %6.1f ms (%6.0f MiB/s)  ratio %.2f %-5s"
            "| processor time: cat %5.1f ms, nibpack %5.1f ms, ratio %.2f %s (goal %.2f)\n",
            what, path.name, cat.wall * 1e3, pack.wall * 1e3, mib / pack.wall, ratio,
            ratio >= path.goal ? "ok" : "BELOW", cat.processor * 1e3, pack.processor * 1e3,
            processor_ratio, processor_ratio >= path.goal ? "ok" : "BELOW", path.goal);
    }
    std::printf("%-11s output %ju bytes\n", what, std::uintmax_t(fs::file_size("out.p")));
}

}  // namespace

int main() {
    char folder[] = "/tmp/packer-bench-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    fs::current_path(folder);
    write_input("short.g", 1, 4);
    write_input("long.g", 16, 200);
    std::ofstream("short.answers") << "short.g\nout.p\n";
    std::ofstream("long.answers") << "long.g\nout.p\n";
    compare("short runs", "short.g", "short.answers");
    compare("long runs", "long.g", "long.answers");
    fs::current_path("/");
    fs::remove_all(folder);
}
