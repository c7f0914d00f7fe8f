// The probe program run headless: key scripts, their end, Shift, the screen PNG and the
// failures that stop a run before or after it starts.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "test_support.h"
#include "text_cells.h"

namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

// Writes the script to keys.txt and runs the probe in the temp folder, with MOSAIKO_KEYS naming
// that file appended after the given variables; the probe writes probe.log there.
RunResult run_probe(const TempDir& dir, const std::string& script, Env env = {}) {
    write_text(dir / "keys.txt", script);
    env.emplace_back("MOSAIKO_KEYS", "keys.txt");
    return run_in(dir.path(), DISPLAY_PROBE_BIN, {}, env);
}

// Empty when probe.log is missing, as a stream that failed to open reads no lines.
std::vector<std::string> log_lines(const TempDir& dir) {
    std::ifstream log(dir / "probe.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
}

// The tests expect "" when the text is drawn at that row and column in that colour, read through
// the screenshot's colour numbers.
std::string text_on(const ScreenShot& shot, int row, int column, const std::string& text,
                    int colour) {
    return text_mismatch([&](int x, int y) { return shot.at(x, y); }, row, column, text, colour);
}

// The first line answers the name prompt; the rest are polled keys.
TEST(Headless, KeysArriveInOrderAndTheScriptEndEndsTheRun) {
    TempDir dir;
    const RunResult run =
        run_probe(dir, "Ann\nab{Pause}{Shift+c}{Up}{Shift+Left}{Tab}{Esc}{F10}{Del}");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::string> lines = log_lines(dir);
    ASSERT_FALSE(lines.empty());
    // After the last key one or two polls find nothing, then the run ends.
    const std::string last = lines.back();
    EXPECT_TRUE(last == "-1" || last == "-2") << last;
    lines.pop_back();
    // {Pause} gives one empty poll, logged as -1 before the next key; Up, Left, F10 and Del have
    // no character and log as scan codes, Tab and Esc as control codes 9 and 27, and {Shift+c} as
    // c+S.
    EXPECT_EQ(lines, (std::vector<std::string>{"name Ann", "a", "b", "-1", "c+S", "<72>", "<75>+S",
                                               "#9", "#27", "<68>", "<83>"}));
}

TEST(Headless, KeysComeFromStandardInputWithoutAKeyFile) {
    TempDir dir;
    // No key file, so the keys come from standard input; the name still ends at "\r\n".
    const RunResult run = run_in(dir.path(), DISPLAY_PROBE_BIN, {}, {}, "Bo\r\nxq");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(log_lines(dir), (std::vector<std::string>{"name Bo", "x", "q"}));
}

TEST(Headless, WithoutADisplayTheAutomaticChoiceIsHeadless) {
    // No X display, and a display that SDL could only emulate in memory.
    for (const char* driver : {"x11", "offscreen"}) {
        TempDir dir;
        // An empty MOSAIKO_VIDEO leaves the choice automatic; with either driver the run must
        // still take every key and end at q.
        const RunResult run = run_probe(
            dir, "Al\nq", {{"MOSAIKO_VIDEO", ""}, {"DISPLAY", ""}, {"SDL_VIDEODRIVER", driver}});
        EXPECT_EQ(run.status, 0) << driver << ": " << run.err;
        EXPECT_EQ(log_lines(dir), (std::vector<std::string>{"name Al", "q"})) << driver;
    }
}

TEST(Headless, ScreenPngShowsTheTextAndThePalette) {
    TempDir dir;
    const RunResult run = run_probe(dir, "Ann\nhi", {{"MOSAIKO_SCREEN", "screen.png"}});
    ASSERT_EQ(run.status, 0) << run.err;
    const ScreenShot shot = read_screen_png(dir / "screen.png");
    // Trailing blanks in the expected text also check that the cells after it are empty.
    EXPECT_EQ(text_on(shot, 1, 1, "MOSAIKO PROBE  ", 15), "");
    EXPECT_EQ(text_on(shot, 2, 1, "NAME ? Ann  ", 15), "");
    EXPECT_EQ(text_on(shot, 3, 1, "HELLO Ann", 202), "");
    EXPECT_EQ(text_on(shot, 4, 1, "hi", 202), "");
    using Rgb = std::array<uint8_t, 3>;
    // The probe sets entries 200..206 in 6-bit values; the PNG holds them widened, 30 to 121, 60
    // to 243 and 63 to 255. Entries 1, 15 and 199 keep the default palette: the text colour blue
    // 42 becomes 170, and the ring entry 0, 4, 16 becomes 0, 16, 65.
    const std::pair<int, Rgb> entries[] = {
        {200, {0, 0, 0}},      {201, {121, 121, 121}}, {202, {243, 243, 243}}, {203, {255, 0, 0}},
        {204, {0, 0, 255}},    {205, {0, 255, 0}},     {206, {255, 0, 255}},   {1, {0, 0, 170}},
        {15, {255, 255, 255}}, {199, {0, 16, 65}},
    };
    for (const auto& [index, rgb] : entries) EXPECT_EQ(shot.palette[index], rgb) << index;
}

TEST(Headless, ScriptEndingInsideAnAnswerEndsNormallyWithTheScreen) {
    TempDir dir;
    // The script ends while the name is being typed; the screen still shows the partial answer.
    const RunResult run = run_probe(dir, "An", {{"MOSAIKO_SCREEN", "screen.png"}});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(text_on(read_screen_png(dir / "screen.png"), 2, 1, "NAME ? An ", 15), "");
}

TEST(Headless, FailureReportsOnStandardErrorAndKeepsTheScreen) {
    TempDir dir;
    // Status 2 marks the failure; its report goes to standard error without a prompt to hit a key,
    // and is drawn on the screen as well.
    const RunResult run = run_probe(dir, "A\nf", {{"MOSAIKO_SCREEN", "screen.png"}});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("\nProbe failure in module MOSAIKO  at address "), std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("Hit any key"), std::string::npos);
    const ScreenShot shot = read_screen_png(dir / "screen.png");
    EXPECT_EQ(text_on(shot, 5, 1, "Probe failure in module MOSAIKO", 202), "");
}

TEST(Headless, BadSettingsStopTheRunBeforeItStarts) {
    struct Case {
        std::string script;
        Env env;
        std::string message;
    };
    // Each case breaks one setting; none may start the run, so probe.log must never appear.
    const Case cases[] = {
        {"A\n{Up}{Nope}", {}, "Unknown key {Nope} in the key script"},
        {"A\n{Up", {}, "Unclosed {"},
        {"A\n", {{"MOSAIKO_KEYS", "missing.txt"}}, "Cannot read the key script missing.txt"},
        {"A\n", {{"MOSAIKO_VIDEO", "vga"}}, "MOSAIKO_VIDEO must be window or headless"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        Env env = c.env;
        env.emplace_back("MOSAIKO_SCREEN", "screen.png");
        write_text(dir / "keys.txt", c.script);
        // Only the missing-file case names its own key file first; every other case gets keys.txt.
        if (env.front().first != "MOSAIKO_KEYS") env.emplace_back("MOSAIKO_KEYS", "keys.txt");
        const RunResult run = run_in(dir.path(), DISPLAY_PROBE_BIN, {}, env);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "probe.log")) << c.message;
    }
}

TEST(Headless, UnwritableScreenFileIsAFailure) {
    TempDir dir;
    // no-folder does not exist in the fresh temp folder, so writing the screen at the end fails
    // with status 2.
    const RunResult run = run_probe(dir, "A\n", {{"MOSAIKO_SCREEN", "no-folder/screen.png"}});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Cannot write the screen file no-folder/screen.png"), std::string::npos)
        << run.err;
}

}  // namespace
