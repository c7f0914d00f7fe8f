/*
 * Runs built programs in child processes with piped standard streams and handles the files the
 * tests read. start_child forks, wires the pipes and sets up the child; run_in then feeds input
 * and collects output through pump before reaping, while RunningProgram keeps the output pipes and
 * reads them piecemeal through read_some for next_line and wait.
 */
#include "test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spng.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::random_device rd;
    for (;;) {
        // create_directory returns false when the name already exists, so a clash draws another
        // number; other failures throw.
        path_ = fs::temp_directory_path() / ("mosaiko-test-" + std::to_string(rd()));
        if (fs::create_directory(path_)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form keeps the destructor from throwing when removal fails.
    fs::remove_all(path_, ec);
}

namespace {

// Feeds stdin and drains stdout and stderr together so no pipe fills up.
void pump(int in_fd, const std::string& input, int out_fd, int err_fd, RunResult& result,
          pid_t child) {
    size_t sent = 0;
    if (input.empty()) {
        close(in_fd);
        in_fd = -1;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (out_fd >= 0 || err_fd >= 0) {
        pollfd fds[3];
        int n = 0;
        if (in_fd >= 0) fds[n++] = {in_fd, POLLOUT, 0};
        if (out_fd >= 0) fds[n++] = {out_fd, POLLIN, 0};
        if (err_fd >= 0) fds[n++] = {err_fd, POLLIN, 0};
        // The one-second poll timeout makes the deadline be checked at least once a second even
        // while the child is silent.
        if (poll(fds, n, 1000) < 0) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            break;
        }
        for (int i = 0; i < n; ++i) {
            if (!fds[i].revents) continue;
            if (fds[i].fd == in_fd) {
                ssize_t w = write(in_fd, input.data() + sent, input.size() - sent);
                if (w > 0) sent += size_t(w);
                if (w < 0 || sent == input.size()) {
                    close(in_fd);
                    in_fd = -1;
                }
                continue;
            }
            char buf[65536];
            ssize_t r = read(fds[i].fd, buf, sizeof buf);
            std::string& sink = fds[i].fd == out_fd ? result.out : result.err;
            if (r > 0) {
                sink.append(buf, size_t(r));
            } else {
                close(fds[i].fd);
                (fds[i].fd == out_fd ? out_fd : err_fd) = -1;
            }
        }
    }
    if (in_fd >= 0) close(in_fd);
    if (out_fd >= 0) close(out_fd);
    if (err_fd >= 0) close(err_fd);
}

struct ChildPipes {
    int in, out, err;  // the parent's ends
};

// Starts program in dir as run_in describes; the child's standard streams are pipes.
pid_t start_child(const fs::path& dir, const std::string& program,
                  const std::vector<std::string>& args,
                  const std::vector<std::pair<std::string, std::string>>& env,
                  const ChildSetup& setup, ChildPipes& pipes) {
    int in[2], out[2], err[2];
    if (pipe(in) || pipe(out) || pipe(err)) throw std::runtime_error("pipe");
    // Ignoring SIGPIPE in the test process turns a write into a pipe the child has closed into an
    // error return, which pump answers by closing stdin, rather than a signal that ends the tests.
    signal(SIGPIPE, SIG_IGN);
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // After dup2 the originals are closed so the child holds no extra write end; otherwise its
        // stdin would never reach end-of-file.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        if (chdir(dir.c_str()) != 0) _exit(127);
        if (setup.file_size_limit >= 0) {
            const rlimit limit{rlim_t(setup.file_size_limit), rlim_t(setup.file_size_limit)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
        }
        // The group is dropped first because once the user is no longer privileged, setgid would
        // be refused.
        if (setup.as_nobody && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
        // The test's own MOSAIKO settings are removed or replaced so they cannot steer the
        // program; the env loop below runs last and so overrides these defaults.
        setenv("MOSAIKO_VIDEO", "headless", 1);
        unsetenv("MOSAIKO_KEYS");
        unsetenv("MOSAIKO_SCREEN");
        // Rescue copies of unsaved edits stay in the run's folder, out of the user's home.
        setenv("XDG_STATE_HOME", (dir / ".state").c_str(), 1);
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // execv takes program as a path with no PATH search; status 127 reports that the child
        // could not start.
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // Closing the child's ends in the parent lets the parent's reads see end-of-file once the
    // child exits.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    pipes = {in[1], out[0], err[0]};
    return pid;
}

int exit_status(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

RunResult run_in(const fs::path& dir, const std::string& program,
                 const std::vector<std::string>& args,
                 const std::vector<std::pair<std::string, std::string>>& env,
                 const std::string& stdin_text, const ChildSetup& setup) {
    ChildPipes pipes;
    const pid_t pid = start_child(dir, program, args, env, setup, pipes);
    RunResult result;
    // Output is drained until both streams close before waiting, so a child blocked on a full pipe
    // cannot stall waitpid.
    pump(pipes.in, stdin_text, pipes.out, pipes.err, result, pid);
    result.status = exit_status(pid);
    return result;
}

RunningProgram::RunningProgram(const fs::path& dir, const std::string& program,
                               const std::vector<std::string>& args, const ChildSetup& setup) {
    ChildPipes pipes;
    pid_ = start_child(dir, program, args, {}, setup, pipes);
    // The program gets no input: its stdin is closed from the start.
    close(pipes.in);
    out_fd_ = pipes.out;
    err_fd_ = pipes.err;
}

RunningProgram::~RunningProgram() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        // Reaping after the kill leaves no zombie; wait sets pid_ to -1, so a program already
        // waited for is not killed again.
        exit_status(pid_);
    }
    for (int fd : {out_fd_, err_fd_})
        if (fd >= 0) close(fd);
}

void RunningProgram::read_some(int timeout_ms) {
    pollfd fds[2];
    int n = 0;
    if (out_fd_ >= 0) fds[n++] = {out_fd_, POLLIN, 0};
    if (err_fd_ >= 0) fds[n++] = {err_fd_, POLLIN, 0};
    if (n == 0 || poll(fds, nfds_t(n), timeout_ms) <= 0) return;
    for (int i = 0; i < n; ++i) {
        if (!fds[i].revents) continue;
        int& fd = fds[i].fd == out_fd_ ? out_fd_ : err_fd_;
        char buf[4096];
        const ssize_t r = read(fd, buf, sizeof buf);
        if (r > 0) {
            (fd == out_fd_ ? out_ : err_).append(buf, size_t(r));
        } else {
            close(fd);
            fd = -1;
        }
    }
}

std::optional<std::string> RunningProgram::next_line(std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // out_ keeps everything read and out_read_ only moves past returned lines: out_ "a\nb"
        // with out_read_ 0 returns "a" and moves to 2.
        const size_t end = out_.find('\n', out_read_);
        if (end != std::string::npos) {
            std::string line = out_.substr(out_read_, end - out_read_);
            out_read_ = end + 1;
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Ends with nothing when time is up or both streams are closed, so text after the last
        // line break is never returned.
        if (left.count() <= 0 || (out_fd_ < 0 && err_fd_ < 0)) return std::nullopt;
        read_some(int(left.count()));
    }
}

void RunningProgram::send(int signal_number) { kill(pid_, signal_number); }

int RunningProgram::wait(std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Keeps draining in 100 ms steps so the child cannot block on a full pipe; both streams
    // closing is taken as the end.
    while ((out_fd_ >= 0 || err_fd_ >= 0) && std::chrono::steady_clock::now() < deadline)
        read_some(100);
    // A stream still open at the deadline means the child is still running, so it is killed before
    // reaping.
    if (out_fd_ >= 0 || err_fd_ >= 0) kill(pid_, SIGKILL);
    const int status = exit_status(pid_);
    pid_ = -1;
    return status;
}

Bytes read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const fs::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void write_text(const fs::path& file, const std::string& text) {
    write_bytes(file, Bytes(text.begin(), text.end()));
}

void put_word(Bytes& bytes, int value) {
    // Low byte first: 300 gives 0x2C then 0x01; only the low 16 bits of value are kept.
    bytes.push_back(uint8_t(value & 0xFF));
    bytes.push_back(uint8_t((value >> 8) & 0xFF));
}

Bytes words(const std::vector<int>& values) {
    Bytes bytes;
    for (int v : values) put_word(bytes, v);
    return bytes;
}

int word_at(const Bytes& bytes, size_t offset) {
    // The int16_t cast sign-extends, so bytes 0xFF 0xFF give -1; at throws std::out_of_range past
    // the end.
    return int16_t(uint16_t(bytes.at(offset) | (bytes.at(offset + 1) << 8)));
}

ScreenShot read_indexed_png(const fs::path& file) {
    Bytes bytes = read_bytes(file);
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> png(spng_ctx_new(0), spng_ctx_free);
    spng_ihdr header{};
    spng_plte colours{};
    ScreenShot shot;
    // Each check runs only when the one before passed, so any failed step leaves indexed false.
    const bool indexed = png && spng_set_png_buffer(png.get(), bytes.data(), bytes.size()) == 0 &&
                         spng_get_ihdr(png.get(), &header) == 0 &&
                         header.color_type == SPNG_COLOR_TYPE_INDEXED && header.bit_depth == 8 &&
                         spng_get_plte(png.get(), &colours) == 0;
    if (indexed) {
        shot.width = int(header.width);
        shot.height = int(header.height);
        // With 8-bit indices and SPNG_FMT_PNG each pixel decodes to one byte, so the buffer is
        // width times height bytes.
        shot.pixels.resize(size_t(header.width) * header.height);
    }
    if (!indexed ||
        spng_decode_image(png.get(), shot.pixels.data(), shot.pixels.size(), SPNG_FMT_PNG, 0) != 0)
        throw std::runtime_error("not an 8-bit indexed PNG: " + file.string());
    // Entries past the file's palette stay black, so every colour number can be looked up.
    shot.palette.assign(256, {0, 0, 0});
    for (uint32_t i = 0; i < colours.n_entries && i < 256; ++i)
        shot.palette[i] = {colours.entries[i].red, colours.entries[i].green,
                           colours.entries[i].blue};
    return shot;
}

ScreenShot read_screen_png(const fs::path& file) {
    ScreenShot shot = read_indexed_png(file);
    if (shot.width != 320 || shot.height != 200)
        throw std::runtime_error("not a 320 x 200 screen: " + file.string());
    return shot;
}
