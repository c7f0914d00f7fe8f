// The window backend under a virtual X server: the probe opens its window, shows text,
// takes typed keys with their Shift state, saves an F12 screenshot, ends when the window
// is closed, and shows a failure report that waits for a key. Skipped where xvfb-run or
// xdotool is not installed.
#include <fstream>
#include <string>
#include <vector>

#include "text_cells.h"
#include "window_run.h"

namespace {

// The probe's log without the counts of empty polls, which depend on timing.
std::vector<std::string> keys_logged(const std::filesystem::path& file) {
    std::ifstream log(file);
    std::vector<std::string> keys;
    for (std::string line; std::getline(log, line);) {
        if (line.empty() || line[0] != '-') keys.push_back(line);
    }
    return keys;
}

// Empty when the screen shows the probe's title, the answer "Zoe" and the keys "aB".
std::string probe_text_mismatch(const ScreenShot& shot) {
    const auto at = [&](int x, int y) { return shot.at(x, y); };
    std::string mismatch = text_mismatch(at, 1, 1, "MOSAIKO PROBE", 15);
    if (mismatch.empty()) mismatch = text_mismatch(at, 2, 1, "NAME ? Zoe", 15);
    if (mismatch.empty()) mismatch = text_mismatch(at, 3, 1, "HELLO Zoe", 202);
    return mismatch;
}

// The probe in its window under Xvfb, driven by steps.
WindowRun probe_run(const std::string& steps) { return WindowRun(DISPLAY_PROBE_BIN, "", steps); }

TEST_F(WindowTest, ProbeShowsTextTakesKeysAndEndsOnClose) {
    WindowRun w = probe_run(
        "type --delay 40 Zoe\n"
        "key --delay 40 Return a shift+b Up shift+Left F12\n"
        "wait_file mosaiko-shot-001.png\n"
        "close\n");
    ASSERT_EQ(w.run.status, 0) << w.run.out << w.run.err;
    EXPECT_EQ(read_text(w.dir / "status.txt"), "status 0\n");
    EXPECT_EQ(read_text(w.dir / "program.err"), "");
    EXPECT_EQ(keys_logged(w.dir / "probe.log"),
              (std::vector<std::string>{"name Zoe", "a", "B+S", "<72>", "<75>+S"}));
    for (const char* file : {"mosaiko-shot-001.png", "end.png"}) {
        const ScreenShot shot = read_screen_png(w.dir / file);
        EXPECT_EQ(probe_text_mismatch(shot), "") << file;
        EXPECT_EQ(text_mismatch([&](int x, int y) { return shot.at(x, y); }, 4, 1, "aB", 202), "")
            << file;
    }
}

TEST_F(WindowTest, FailureReportWaitsForAKeyOnTheWindow) {
    WindowRun w = probe_run(
        "type --delay 40 Zoe\n"
        "key --delay 40 Return f F12\n"
        "wait_file mosaiko-shot-001.png\n"
        "key space\n");
    ASSERT_EQ(w.run.status, 0) << w.run.out << w.run.err;
    EXPECT_EQ(read_text(w.dir / "status.txt"), "status 2\n");
    const std::string err = read_text(w.dir / "program.err");
    EXPECT_NE(err.find("\nProbe failure in module MOSAIKO  at address "), std::string::npos) << err;
    EXPECT_NE(err.find("\n\nHit any key to return to system"), std::string::npos) << err;
    // The screenshot taken while the report waits shows it below the probe's text.
    const ScreenShot shot = read_screen_png(w.dir / "mosaiko-shot-001.png");
    EXPECT_EQ(probe_text_mismatch(shot), "");
    const auto at = [&](int x, int y) { return shot.at(x, y); };
    EXPECT_EQ(text_mismatch(at, 5, 1, "Probe failure in module MOSAIKO", 202), "");
    bool hit_any_key_shown = false;
    for (int row = 6; row <= 10; ++row) {
        hit_any_key_shown |=
            text_mismatch(at, row, 1, "Hit any key to return to system", 202) == "";
    }
    EXPECT_TRUE(hit_any_key_shown);
}

}  // namespace
