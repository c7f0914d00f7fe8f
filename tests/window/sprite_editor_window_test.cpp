// The sprite-sheet editor in a real window under a virtual X server: it takes the sheet
// from the sample on the screen, changes a pixel, saves slot 1 and quits. Skipped where
// xvfb-run or xdotool is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "test_support.h"

namespace {

// The full path of an installed program, or "" (programs are started without a PATH search).
std::string program_path(const std::string& program) {
    std::string path;
    if (FILE* shell = popen(("command -v " + program + " 2>/dev/null").c_str(), "r")) {
        char line[512];
        if (fgets(line, sizeof line, shell)) path = line;
        pclose(shell);
    }
    while (!path.empty() && path.back() == '\n') path.pop_back();
    return path;
}

std::string read_text(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sample pixel (x, y) from the bottom-up BMP twin of the sample.
int sample_pixel(const Bytes& bmp, int x, int y) { return bmp[1078 + (255 - y) * 512 + x]; }

TEST(SpriteEditorWindow, GrabsTheSampleChangesAPixelAndSavesASlot) {
    const std::string xvfb_run = program_path("xvfb-run");
    if (xvfb_run.empty() || program_path("xdotool").empty()) {
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    }
    TempDir dir;
    std::filesystem::copy_file(SAMPLE_PCX, dir / "sample.pcx");
    const RunResult run =
        run_in(dir.path(), xvfb_run,
               {"-a", "-s", "-screen 0 1280x1024x24", "sh", DRIVE_SPRITE_EDITOR_SCRIPT},
               {{"MOSAIKO_VIDEO", "window"}, {"MOSAIKO", MOSAIKO_BIN}});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(read_text(dir / "status.txt"), "status 0\n");
    EXPECT_EQ(read_text(dir / "editor.err"), "");

    // The sheet is the 32 x 32 square at the view's top left; the cursor starts on its
    // first pixel, which "=" raised unless its colour was already 15.
    const Bytes bmp = read_bytes(SAMPLE_BMP);
    const Bytes sheet = read_bytes(dir / "spr.g1");
    ASSERT_EQ(sheet.size(), 2048u);
    const int first = sample_pixel(bmp, 0, 0) & 15;
    EXPECT_EQ(word_at(sheet, 0), first < 15 ? first + 1 : 15);
    for (int c = 2; c <= 16; ++c)
        EXPECT_EQ(word_at(sheet, 2 * (c - 1)), sample_pixel(bmp, c - 1, 0) & 15) << c;
    for (int r = 0; r < 16; ++r)  // quarter 3, column 16: sheet pixel (31, 16 + r)
        EXPECT_EQ(word_at(sheet, 1536 + 32 * r + 30), sample_pixel(bmp, 31, 16 + r) & 15) << r;
}

}  // namespace
