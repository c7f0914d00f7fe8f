/*
 * Runs a program in a fresh temporary folder under xvfb-run and drive_window.sh, passing the steps
 * through steps.txt, and lets window tests skip themselves when xvfb-run or xdotool is not found
 * on PATH.
 */
#include "window_run.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

// Checks each PATH folder in order and returns the first executable match; an unset PATH gives "".
std::string on_path(const std::string& name) {
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string folder; std::getline(path, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return "";
}

std::string read_text(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

WindowRun::WindowRun(const std::string& program, const std::string& args, const std::string& steps,
                     const std::vector<std::filesystem::path>& files) {
    // Only the file name is kept, so two files with the same name make copy_file throw because the
    // destination exists.
    for (const auto& file : files) std::filesystem::copy_file(file, dir / file.filename());
    write_text(dir / "steps.txt", steps);
    run = run_in(dir.path(), on_path("xvfb-run"),
                 {"-a", "-s", "-screen 0 1280x1024x24", "sh", DRIVE_WINDOW_SCRIPT},
                 {{"MOSAIKO_VIDEO", "window"},
                  {"PROGRAM", program},
                  {"PROGRAM_ARGS", args},
                  {"CLOSE_WINDOW", CLOSE_WINDOW_BIN},
                  // In a sanitizer build: SDL's system libraries (D-Bus, the X drivers)
                  // keep allocations to the end; the headless tests check our own memory.
                  {"ASAN_OPTIONS", "detect_leaks=0"}});
}

// A skip in SetUp stops the test body from running at all.
void WindowTest::SetUp() {
    if (on_path("xvfb-run").empty() || on_path("xdotool").empty())
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
}
