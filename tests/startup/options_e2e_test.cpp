// The programs' options as a user types them: help, version, refusals, and options in front
// of every form of the command tail.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "picture_files.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

TEST(Options, HelpVersionAndUnknownOptionOfEveryProgram) {
    for (const auto& [program, name] : std::vector<std::pair<std::string, std::string>>{
             {MOSAIKO_BIN, "mosaiko"}, {NIBPACK_BIN, "nibpack"}, {NIBMULT_BIN, "nibmult"}}) {
        TempDir dir;
        const RunResult help = run_in(dir.path(), program, {"--help"});
        EXPECT_EQ(help.status, 0) << name;
        EXPECT_TRUE(help.out.starts_with("Usage: " + name + " [OPTION]")) << help.out;
        const RunResult version = run_in(dir.path(), program, {"--version"});
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, name + " " + MOSAIKO_VERSION + "\n");
        const RunResult unknown = run_in(dir.path(), program, {"--frobnicate"});
        EXPECT_EQ(unknown.status, 2);
        EXPECT_EQ(unknown.out, "");
        EXPECT_TRUE(unknown.err.starts_with(name + ": unknown option --frobnicate\nUsage: "))
            << unknown.err;
        EXPECT_TRUE(fs::is_empty(dir.path())) << name << " touched the folder";
    }
}

// Every keyword form still works behind the options; the menu too.
TEST(Options, KeywordFormsFollowTheOptions) {
    const TestPicture picture = tiled_picture(2, 2, {1, 2, 2, 3});
    const WorkingOutput expected = expected_output(picture);
    struct Case {
        std::vector<std::string> args;
        std::string keys;  // headless key script for the interactive forms
    };
    for (const Case& c : std::vector<Case>{
             {{"-v", "BATCH6", "pic.pcx"}, ""},
             {{"-v", "--", "batch6pic.pcx"}, ""},
             {{"--verbose", "BATCH5PIC.PCX"}, ""},
             {{"-v", "LOAD6", "pic.pcx"}, "4579"},
             {{"-v", "load5pic.pcx"}, "4579"},
             {{"-v"}, "6\npic.pcx\n4579"},
         }) {
        TempDir dir;
        write_bytes(dir / "pic.pcx", pcx_file(picture, false));
        write_text(dir / "keys", c.keys);
        const RunResult run =
            run_in(dir.path(), MOSAIKO_BIN, c.args, {{"MOSAIKO_KEYS", (dir / "keys").string()}});
        ASSERT_EQ(run.status, 0) << c.args[0] << " " << run.err;
        EXPECT_EQ(read_bytes(dir / "map.g"), expected.map_g) << c.args.back();
        EXPECT_EQ(read_bytes(dir / "blocks.g"), expected.blocks_g);
        EXPECT_EQ(read_bytes(dir / "pal.g"), expected.pal_g);
    }
}

TEST(Options, VerboseSummaryDescribesEveryOutput) {
    // Tiles 1, 2, 3 in banks 0 and 1; one 2 x 2 block besides the empty one.
    TestPicture picture = tiled_picture(2, 2, {1, 2, 2, 3});
    for (uint8_t& pixel : picture.pixels) pixel &= 31;
    TempDir dir;
    write_bytes(dir / "pic.pcx", pcx_file(picture, false));
    const RunResult run = run_in(dir.path(), MOSAIKO_BIN, {"-v", "BATCH6pic.pcx"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "pic.pcx: 16 x 16 pixels, 3 distinct tiles, banks 0 1 used\n"
              "map.g 16384 bytes, the tile numbers of 128 x 64 map cells\n"
              "blocks.g 384 bytes, 3 tiles of 64 pixel words\n"
              "blocks.t 96 bytes, 3 tiles in 4 bit planes\n"
              "map.t 1040 bytes, 32 x 32 block numbers and 2 block definitions\n"
              "map.t R = 32 block rows (map rows 1 to 64)\n"
              "pal.g 128 bytes, 64 colour words\n");
}

// The picture line tells the tiles the bank could not keep and the pixels beyond its four
// banks, which it does not list as banks.
TEST(Options, VerboseSummaryCountsWhatTheConversionLeftOut) {
    TestPicture high = numbered_picture(2, 1);
    high.pixels[2] = 0x25;  // bank 2 in the first tile
    std::fill_n(high.pixels.begin() + 7 * 16, 16, 200);
    struct Case {
        TestPicture picture;
        std::string line;
    };
    for (const Case& c : std::vector<Case>{
             {high,
              "pic.pcx: 16 x 8 pixels, 2 distinct tiles, banks 0 2 used, 16 pixels above "
              "entry 63\n"},
             {numbered_picture(32, 17),
              "pic.pcx: 256 x 136 pixels, 544 distinct tiles, 511 kept, banks 0 1 2 3 used\n"},
         }) {
        TempDir dir;
        write_bytes(dir / "pic.pcx", pcx_file(c.picture, true));
        const RunResult run = run_in(dir.path(), MOSAIKO_BIN, {"-v", "BATCH6pic.pcx"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), c.line);
    }
}

// In an interactive session the preview is written when the editing ends with "x", edits
// included; a session refused before editing writes none.
TEST(Options, PreviewAtTheEndOfAnEditingSession) {
    TestPicture picture = tiled_picture(2, 1, {1, 2});
    for (uint8_t& pixel : picture.pixels) pixel &= 63;
    TempDir dir;
    write_bytes(dir / "pic.pcx", pcx_file(picture, false));
    write_text(dir / "keys", "{Right}hx");  // tile 0 put on the second cell
    const RunResult run = run_in(dir.path(), MOSAIKO_BIN, {"--preview", "p.png", "LOAD6pic.pcx"},
                                 {{"MOSAIKO_KEYS", (dir / "keys").string()}});
    ASSERT_EQ(run.status, 0) << run.err;
    const ScreenShot preview = read_indexed_png(dir / "p.png");
    ASSERT_EQ(preview.width, 16);
    EXPECT_EQ(preview.at(0, 0), picture.pixels[0]);
    EXPECT_EQ(preview.at(8, 0), 0);
    const RunResult refused = run_in(dir.path(), MOSAIKO_BIN, {"--preview", "q.png", "LOAD6none"},
                                     {{"MOSAIKO_KEYS", (dir / "keys").string()}});
    EXPECT_EQ(refused.status, 1);
    EXPECT_FALSE(fs::exists(dir / "q.png"));
}

// Converting a picture and previewing it gives back the picture's pixel values: the check a
// user makes of a conversion. A picture wider than the reachable map shows its first 512
// columns.
TEST(Options, PreviewGivesBackThePicturesPixels) {
    for (const auto& [columns, rows] : std::vector<std::pair<int, int>>{{5, 3}, {80, 4}}) {
        std::vector<int> ids;
        for (int i = 0; i < columns * rows; ++i) ids.push_back(i % 37);
        TestPicture picture = tiled_picture(columns, rows, ids);
        for (uint8_t& pixel : picture.pixels) pixel &= 63;
        TempDir dir;
        write_bytes(dir / "pic.pcx", pcx_file(picture, true));
        const RunResult run =
            run_in(dir.path(), MOSAIKO_BIN, {"--preview", "check.png", "BATCH6", "pic.pcx"});
        ASSERT_EQ(run.status, 0) << run.err;
        const ScreenShot preview = read_indexed_png(dir / "check.png");
        ASSERT_EQ(preview.width, std::min(picture.width, 512));
        ASSERT_EQ(preview.height, picture.height);
        for (int y = 0; y < preview.height; ++y)
            for (int x = 0; x < preview.width; ++x)
                ASSERT_EQ(preview.at(x, y), picture.pixels[size_t(y * picture.width + x)])
                    << x << ", " << y;
        // The palette holds pal.g's 3-bit colours at 8 bits, the nearest value: 7 -> 255.
        const Bytes pal_g = read_bytes(dir / "pal.g");
        for (int entry = 0; entry < 64; ++entry) {
            const int word = word_at(pal_g, size_t(2 * entry));
            const int rgb[3] = {(word >> 3) & 7, (word >> 6) & 7, word & 7};
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(preview.palette[size_t(entry)][size_t(c)], (rgb[c] * 255 + 3) / 7)
                    << "entry " << entry << " component " << c;
        }
    }
}

}  // namespace
