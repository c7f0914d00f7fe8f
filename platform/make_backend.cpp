// Chooses the backend once at start-up from MOSAIKO_VIDEO, MOSAIKO_KEYS and MOSAIKO_SCREEN.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "backend.h"
#include "failure.h"
#include "headless_backend.h"
#include "key_script.h"
#include "window_backend.h"

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

[[noreturn]] void fail_reading_script(const std::string& file_name, int error_number) {
    fail("Cannot read the key script " + file_name, "read key script " + file_name,
         file_name + ": " + std::strerror(error_number));
}

// Appends what fd holds up to its end to text; false, with errno set, on a read error.
bool read_to_end(int fd, std::string& text) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        text.append(buffer, size_t(n));
    }
}

// The whole of a key script file; only a regular file is one (a folder, a FIFO or a device
// would never end or never start).
std::string read_script_file(const std::string& file_name) {
    const int fd = ::open(file_name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) fail_reading_script(file_name, errno);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        fail("Path/File access error", "read key script " + file_name,
             file_name + (S_ISDIR(st.st_mode) ? ": is a folder" : ": is not a regular file"));
    }
    std::string text;
    const bool complete = read_to_end(fd, text);
    const int error_number = errno;
    ::close(fd);
    if (!complete) fail_reading_script(file_name, error_number);
    return text;
}

// Standard input up to its end; a closed or unreadable one is an empty script.
std::string read_standard_input() {
    std::string text;
    read_to_end(STDIN_FILENO, text);
    return text;
}

// The key script from the file named by MOSAIKO_KEYS, else from standard input; its errors
// name where it came from.
std::vector<ScriptStep> key_script() {
    const std::string file_name = environment("MOSAIKO_KEYS");
    const std::string source = file_name.empty() ? "standard input" : file_name;
    const std::string text =
        file_name.empty() ? read_standard_input() : read_script_file(file_name);
    try {
        return parse_key_script(text);
    } catch (Failure& failure) {
        failure.place += " " + source;
        failure.detail = source + ": " + failure.detail;
        throw;
    }
}

std::unique_ptr<Backend> headless(const std::string& screen_file) {
    return std::make_unique<HeadlessBackend>(key_script(), screen_file);
}

// Without either variable no window can appear; asking the window system anyway only
// prints its complaints on the terminal.
bool display_named() {
    return !environment("DISPLAY").empty() || !environment("WAYLAND_DISPLAY").empty();
}

}  // namespace

std::unique_ptr<Backend> make_backend() {
    const std::string video = environment("MOSAIKO_VIDEO");
    const std::string screen_file = environment("MOSAIKO_SCREEN");
    if (video == "headless") return headless(screen_file);
    if (!video.empty() && video != "window")
        fail("MOSAIKO_VIDEO must be window or headless, not " + video, "start",
             "MOSAIKO_VIDEO=" + video + ": use window or headless");
    // A missing window module is met like a missing display: only a window asked for by
    // name is an error.
    std::string error = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    if (display_named() || video == "window")
        if (auto window = WindowBackend::open(screen_file, &error)) return window;
    if (video == "window") fail("Cannot open a window: " + error, "open window", error);
    return headless(screen_file);
}
