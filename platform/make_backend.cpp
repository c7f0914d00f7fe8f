// Chooses the backend once at start-up from MOSAIKO_VIDEO, MOSAIKO_KEYS and MOSAIKO_SCREEN.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "backend.h"
#include "failure.h"
#include "headless_backend.h"
#include "key_script.h"
#ifdef MOSAIKO_WITH_SDL2
#include "window_backend.h"
#endif

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string read_all(std::istream& in) {
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The key script from the file named by MOSAIKO_KEYS, else from standard input.
std::string key_script_text() {
    const std::string file_name = environment("MOSAIKO_KEYS");
    if (file_name.empty()) return read_all(std::cin);
    std::ifstream file(file_name, std::ios::binary);
    if (!file) fail("Cannot read the key script " + file_name);
    return read_all(file);
}

std::unique_ptr<Backend> headless(const std::string& screen_file) {
    return std::make_unique<HeadlessBackend>(parse_key_script(key_script_text()), screen_file);
}

}  // namespace

std::unique_ptr<Backend> make_backend() {
    const std::string video = environment("MOSAIKO_VIDEO");
    const std::string screen_file = environment("MOSAIKO_SCREEN");
    if (video == "headless") return headless(screen_file);
    if (!video.empty() && video != "window") {
        fail("MOSAIKO_VIDEO must be window or headless, not " + video);
    }
#ifdef MOSAIKO_WITH_SDL2
    std::string error;
    if (auto window = WindowBackend::open(screen_file, &error)) return window;
    if (video == "window") fail("Cannot open a window: " + error);
#else
    if (video == "window") fail("Cannot open a window: built without SDL2");
#endif
    return headless(screen_file);
}
