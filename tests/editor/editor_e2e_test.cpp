// Headless runs of the built editor: a picture imported with LOAD6, a key script, then the
// saved files and the screen PNG.
#include <algorithm>
#include <string>

#include "editor_fixture.h"
#include "picture_files.h"

namespace {

struct EditorRun {
    RunResult result;
    ScreenShot screen;
};

// Imports `picture_name` (already in dir) with LOAD6 and runs the key script.
EditorRun run_editor(const TempDir& dir, const std::string& picture_name, const std::string& keys) {
    write_text(dir / "keys.txt", keys);
    EditorRun run;
    run.result = run_in(dir.path(), MOSAIKO_BIN, {"LOAD6" + picture_name},
                        {{"MOSAIKO_KEYS", (dir / "keys.txt").string()},
                         {"MOSAIKO_SCREEN", (dir / "screen.png").string()}});
    EXPECT_EQ(run.result.status, 0) << run.result.err;
    run.screen = read_screen_png(dir / "screen.png");
    return run;
}

// Writes pic.pcx: cols x rows tiles whose ids repeat every `distinct` cells in reading order.
TestPicture write_picture(const TempDir& dir, int cols, int rows, int distinct) {
    std::vector<int> ids;
    for (int i = 0; i < cols * rows; ++i) ids.push_back(i % distinct);
    TestPicture picture = tiled_picture(cols, rows, ids);
    write_bytes(dir / "pic.pcx", pcx_file(picture, true));
    return picture;
}

int cell(const Bytes& map_g, int column, int row) {
    return word_at(map_g, 2 * ((row - 1) * 128 + column - 1));
}

void expect_label(const ScreenShot& shot, int row, const std::string& label) {
    const Frame reference = rendered_text(row, 33, label, ui_text);
    for (int y = 8 * (row - 1); y < 8 * row; ++y)
        for (int x = 256; x < 256 + 8 * 7; ++x)
            ASSERT_EQ(shot.at(x, y) == ui_text, reference.pixels[y * 320 + x] != 0)
                << "row " << row << " \"" << label << "\" at " << x << "," << y;
}

TEST(EditorRunTest, CellEditIsSavedAndTheViewShowsThePicture) {
    TempDir dir;
    const TestPicture picture = write_picture(dir, 40, 25, 12);
    const EditorRun before = run_editor(dir, "PIC.PCX", "4");
    const Bytes original = read_bytes(dir / "map.g");
    const EditorRun after = run_editor(dir, "PIC.PCX", "{Right}{Right}{Down}=4x");
    const Bytes edited = read_bytes(dir / "map.g");
    ASSERT_EQ(edited.size(), 16384u);
    EXPECT_EQ(cell(edited, 3, 2), cell(original, 3, 2) + 1);
    EXPECT_EQ(cell(edited, 2, 2), cell(original, 2, 2));
    // The view shows the picture's pixels: pixel (x, y) of the picture at (x, y + 9),
    // away from the cursor frame.
    for (int y = 40; y < 160; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(before.screen.at(x, y + 9), picture.pixels[y * 40 * 8 + x]) << x << "," << y;
    EXPECT_EQ(after.screen.at(16, 17), ui_text);  // frame of view cell (2, 1)
}

TEST(EditorRunTest, LegendAndPanelOfEachMode) {
    struct Case {
        std::string keys;
        int row;
        std::string label;
    };
    TempDir dir;
    write_picture(dir, 32, 20, 5);
    for (const Case& c :
         {Case{"", 22, "e/N blk"}, Case{"a", 14, "1 inc R"}, Case{"s", 16, "goes 8 "},
          Case{"w", 22, "u ugh  "}, Case{"wam", 21, "B 64x32"}}) {
        SCOPED_TRACE(c.keys);
        const EditorRun run = run_editor(dir, "PIC.PCX", c.keys);
        expect_label(run.screen, 1, "eXit   ");
        expect_label(run.screen, c.row, c.label);
    }
}

TEST(EditorRunTest, PaletteFrameOfBankThreeHasNoBottomEdge) {
    TempDir dir;
    write_picture(dir, 32, 20, 5);
    const EditorRun run = run_editor(dir, "PIC.PCX", "a{Down}{Down}{Down}{Right}{Right}");
    EXPECT_EQ(run.screen.at(40, 193), ui_text);
    EXPECT_EQ(run.screen.at(32, 199), ui_text);
    EXPECT_EQ(run.screen.at(48, 199), ui_text);
    EXPECT_EQ(run.screen.at(40, 199), 16 * 3 + 2);
    EXPECT_EQ(run.screen.at(16, 196), ui_background);  // the old frame was wiped
}

TEST(EditorRunTest, WalkModeFilesAndFrame) {
    TempDir dir;
    const TestPicture picture = write_picture(dir, 32, 20, 5);
    const EditorRun run = run_editor(dir, "PIC.PCX", "{Right}{Right}w-t{Right}uh");
    const Bytes walk = read_bytes(dir / "walk.g");
    ASSERT_EQ(walk.size(), 1024u);
    EXPECT_EQ(walk[1], 17);
    EXPECT_EQ(walk[2], 64);
    EXPECT_EQ(run.screen.at(32, 9), ui_text);   // frame of walk cell (2, 0), bit 0 clear
    EXPECT_EQ(run.screen.at(36, 10), ui_text);  // its flag line
    // At an even view column Walk mode shows no cursor and takes no keys.
    std::filesystem::remove(dir / "walk.g");
    const EditorRun even = run_editor(dir, "PIC.PCX", "wpth");
    EXPECT_FALSE(std::filesystem::exists(dir / "walk.g"));
    for (int x = 0; x < 16; ++x) EXPECT_EQ(even.screen.at(x, 9), picture.pixels[x + 8]) << x;
}

TEST(EditorRunTest, SavesAndExportsFromTheGlobalKeys) {
    TempDir dir;
    write_picture(dir, 32, 20, 5);
    run_editor(dir, "PIC.PCX", "v{Right}{Down}b5789*Ba-");
    for (const char* name : {"blocks.g", "blocks.t", "map.t", "pal.g", "rawmap.t"})
        EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
    EXPECT_EQ(read_bytes(dir / "blocks.g").size(), 5u * 128);
    EXPECT_EQ(read_bytes(dir / "rawmap.t").size(), 8192u);
    EXPECT_EQ(read_bytes(dir / "pal.l").size(), 32u);
    const Bytes region = read_bytes(dir / "mosaiko.tmp");
    ASSERT_EQ(region.size(), 16u);
    EXPECT_EQ(word_at(region, 0), 1);
    EXPECT_EQ(word_at(region, 6), 2);
    EXPECT_EQ(word_at(region, 8), 1);
    EXPECT_EQ(word_at(region, 14), 33 % 5 + 1);  // map cell (2, 2): picture tile 33
    // "B" after "8" leaves 16 block rows: 512 block numbers, then blocks 0..n (32 rows
    // would put 1024 numbers before the blocks).
    const Bytes map_t = read_bytes(dir / "map.t");
    ASSERT_GT(map_t.size(), 512u);
    const int last_block = *std::max_element(map_t.begin(), map_t.begin() + 512);
    EXPECT_EQ(map_t.size(), 512u + 8 * (last_block + 1));
    EXPECT_EQ(map_t[32 * 10], 0);  // block rows 10..15 lie below the 20-row picture
    EXPECT_NE(map_t[0], 0);
}

TEST(EditorRunTest, SnapshotImportsBackToTheSameMapAndTiles) {
    TempDir first;
    write_picture(first, 64, 64, 300);  // 300 distinct tiles fill the reachable map
    run_editor(first, "PIC.PCX", "c45");
    TempDir second;
    std::filesystem::copy_file(first / "g.pcx", second / "g.pcx");
    const EditorRun reimport = run_editor(second, "G.PCX", "45");
    EXPECT_EQ(read_bytes(second / "map.g"), read_bytes(first / "map.g"));
    EXPECT_EQ(read_bytes(second / "blocks.g"), read_bytes(first / "blocks.g"));
    EXPECT_EQ(read_bytes(first / "blocks.g").size(), 300u * 128);
}

}  // namespace
