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
              "PIC.PCX: 16 x 16 pixels, 3 distinct tiles, banks 0 1 used\n"
              "map.g 16384 bytes, the tile numbers of 128 x 64 map cells\n"
              "blocks.g 384 bytes, 3 tiles of 64 pixel words\n"
              "blocks.t 96 bytes, 3 tiles in 4 bit planes\n"
              "map.t 1040 bytes, 32 x 32 block numbers and 2 block definitions\n"
              "pal.g 128 bytes, 64 colour words\n");
}

}  // namespace
