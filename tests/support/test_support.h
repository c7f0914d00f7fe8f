// Shared by the end-to-end tests: a fresh folder per test, running a built program in it,
// byte files and the headless screen PNG.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<uint8_t>;

// A fresh empty folder, removed with its contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

struct RunResult {
    int status = -1;  // exit status, or -1 when killed by a signal
    std::string out;
    std::string err;
};

// What the child is set up with before the program starts.
struct ChildSetup {
    long long file_size_limit = -1;  // RLIMIT_FSIZE in bytes; -1 leaves the limit as it is
    bool as_nobody = false;          // user and group 65534; exit status 126 when not possible
};

// Runs program with args in dir, with extra environment variables and the given standard
// input. MOSAIKO_VIDEO defaults to headless and XDG_STATE_HOME (where the editor leaves
// rescue copies) to dir/.state unless env sets them. Killed after 60 s.
RunResult run_in(const std::filesystem::path& dir, const std::string& program,
                 const std::vector<std::string>& args,
                 const std::vector<std::pair<std::string, std::string>>& env = {},
                 const std::string& stdin_text = "", const ChildSetup& setup = {});

// A program started in dir as run_in starts it, with no standard input, left running so that
// a test can read its output line by line and signal it. Killed when the object goes.
class RunningProgram {
public:
    RunningProgram(const std::filesystem::path& dir, const std::string& program,
                   const std::vector<std::string>& args, const ChildSetup& setup = {});
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // The next line of standard output without its line break; nothing when none came
    // within timeout or the output ended.
    std::optional<std::string> next_line(std::chrono::seconds timeout);
    void send(int signal_number);
    // Waits at most timeout for the end (then kills it): the exit status, or -1 when killed.
    int wait(std::chrono::seconds timeout);
    // Standard error as read so far.
    const std::string& err() const { return err_; }

private:
    // Reads what either stream has within timeout_ms.
    void read_some(int timeout_ms);

    int pid_ = -1;
    int out_fd_ = -1, err_fd_ = -1;
    std::string out_, err_;
    size_t out_read_ = 0;  // where the next line starts in out_
};

Bytes read_bytes(const std::filesystem::path& file);
void write_bytes(const std::filesystem::path& file, const Bytes& bytes);
void write_text(const std::filesystem::path& file, const std::string& text);

// Little-endian 16-bit words as bytes, and back.
void put_word(Bytes& bytes, int value);
Bytes words(const std::vector<int>& values);     // one word after another
int word_at(const Bytes& bytes, size_t offset);  // signed 16-bit

// An 8-bit indexed PNG: its colour numbers and its palette (8-bit, padded to 256 entries).
struct ScreenShot {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;                  // y * width + x
    std::vector<std::array<uint8_t, 3>> palette;  // red, green, blue
    int at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};
// Any 8-bit indexed PNG; throws when the file is none.
ScreenShot read_indexed_png(const std::filesystem::path& file);
// The headless screen PNG: 320 x 200 colour numbers and the 256-entry palette.
ScreenShot read_screen_png(const std::filesystem::path& file);
