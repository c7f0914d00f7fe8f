// The window backend under a virtual X server: the probe opens its window, shows text,
// takes typed keys with their Shift state, saves an F12 screenshot and ends when the
// window is closed. Skipped where xvfb-run or xdotool is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"
#include "text_cells.h"

namespace {

// The full path of a program found on PATH, or "".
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

// The probe's log without the counts of empty polls, which depend on timing.
std::vector<std::string> keys_logged(const std::filesystem::path& file) {
    std::ifstream log(file);
    std::vector<std::string> keys;
    for (std::string line; std::getline(log, line);) {
        if (line.empty() || line[0] != '-') keys.push_back(line);
    }
    return keys;
}

void expect_probe_text(const std::filesystem::path& file) {
    const ScreenShot shot = read_screen_png(file);
    const auto at = [&](int x, int y) { return shot.at(x, y); };
    EXPECT_EQ(text_mismatch(at, 1, 1, "MOSAIKO PROBE", 15), "") << file;
    EXPECT_EQ(text_mismatch(at, 2, 1, "NAME ? Zoe", 15), "") << file;
    EXPECT_EQ(text_mismatch(at, 3, 1, "HELLO Zoe", 202), "") << file;
    EXPECT_EQ(text_mismatch(at, 4, 1, "aB", 202), "") << file;
}

TEST(Window, ProbeShowsTextTakesKeysAndEndsOnClose) {
    const std::string xvfb_run = on_path("xvfb-run");
    if (xvfb_run.empty() || on_path("xdotool").empty()) {
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    }
    TempDir dir;
    const RunResult run = run_in(dir.path(), xvfb_run,
                                 {"-a", "-s", "-screen 0 1280x1024x24", "sh", DRIVE_PROBE_SCRIPT},
                                 {{"MOSAIKO_VIDEO", "window"},
                                  {"PROBE", DISPLAY_PROBE_BIN},
                                  {"CLOSE_WINDOW", CLOSE_WINDOW_BIN}});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(read_text(dir / "status.txt"), "status 0\n");
    EXPECT_EQ(read_text(dir / "probe.err"), "");
    EXPECT_EQ(keys_logged(dir / "probe.log"),
              (std::vector<std::string>{"name Zoe", "a", "B+S", "<72>", "<75>+S"}));
    expect_probe_text(dir / "mosaiko-shot-001.png");
    expect_probe_text(dir / "end.png");
}

}  // namespace
