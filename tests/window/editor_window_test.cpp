// The editor in a real window under a virtual X server: it opens the bundled sample, takes
// arrow keys and commands, saves map.g with "4", shows the map view in an F12 screenshot
// and ends on "x". Skipped where xvfb-run or xdotool is not installed.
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

int map_cell(const Bytes& map_g, int column, int row) {
    return word_at(map_g, 2 * ((row - 1) * 128 + column - 1));
}

// Sample pixel (x, y) from the bottom-up BMP twin of the sample.
int sample_pixel(const Bytes& bmp, int x, int y) { return bmp[1078 + (255 - y) * 512 + x]; }

TEST(EditorWindow, EditsTheSampleSavesAndShowsTheMapView) {
    const std::string xvfb_run = program_path("xvfb-run");
    if (xvfb_run.empty() || program_path("xdotool").empty()) {
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    }
    // The map as imported, from a headless run.
    TempDir reference;
    std::filesystem::copy_file(SAMPLE_PCX, reference / "sample.pcx");
    write_text(reference / "keys.txt", "4");
    ASSERT_EQ(run_in(reference.path(), MOSAIKO_BIN, {"LOAD6SAMPLE.PCX"},
                     {{"MOSAIKO_KEYS", (reference / "keys.txt").string()}})
                  .status,
              0);
    const Bytes imported = read_bytes(reference / "map.g");

    TempDir dir;
    std::filesystem::copy_file(SAMPLE_PCX, dir / "sample.pcx");
    const RunResult run = run_in(dir.path(), xvfb_run,
                                 {"-a", "-s", "-screen 0 1280x1024x24", "sh", DRIVE_EDITOR_SCRIPT},
                                 {{"MOSAIKO_VIDEO", "window"}, {"MOSAIKO", MOSAIKO_BIN}});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(read_text(dir / "status.txt"), "status 0\n");
    EXPECT_EQ(read_text(dir / "editor.err"), "");

    const Bytes saved = read_bytes(dir / "map.g");
    ASSERT_EQ(saved.size(), 16384u);
    EXPECT_EQ(map_cell(saved, 3, 2), (map_cell(imported, 3, 2) + 1) % 512);
    EXPECT_EQ(map_cell(saved, 4, 2), map_cell(imported, 4, 2));

    // The screenshot shows the sample in the view, away from the edited cell and the frame.
    const Bytes bmp = read_bytes(SAMPLE_BMP);
    for (const char* shot_name : {"mosaiko-shot-001.png", "end.png"}) {
        const ScreenShot shot = read_screen_png(dir / shot_name);
        for (int y = 40; y < 160; ++y)
            for (int x = 0; x < 256; ++x)
                ASSERT_EQ(shot.at(x, y + 9), sample_pixel(bmp, x, y)) << shot_name << x << "," << y;
        EXPECT_EQ(shot.at(16, 17), 202) << shot_name;  // the cursor frame on cell (2, 1)
    }
}

}  // namespace
