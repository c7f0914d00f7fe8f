// The built editor converting pictures: batch runs, and the interactive import paths
// driven by key scripts that save through the main loop's keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "picture_files.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Map, tiles, tile export, map export, palette, then exit.
constexpr const char* save_keys = "45789x";

// A 6 x 4 tile picture, 24 cells, whose tile ids repeat (1, 2, 300, 0, 5 and 9 occur more than
// once), so conversion meets recurring tiles; the 24 cells also set the scratch file sizes checked
// in WritesTheFiveFilesOfTheFormats.
TestPicture test_picture() {
    return tiled_picture(
        6, 4, {1, 2, 1, 300, 300, 0, 0, 5, 1, 2, 9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 11, 12, 13});
}

// Compares all five working files byte for byte with what expected_output computed, so one call
// covers map, tiles, both exports and the palette.
void expect_files(const TempDir& dir, const WorkingOutput& expected) {
    EXPECT_EQ(read_bytes(dir / "map.g"), expected.map_g);
    EXPECT_EQ(read_bytes(dir / "blocks.g"), expected.blocks_g);
    EXPECT_EQ(read_bytes(dir / "blocks.t"), expected.blocks_t);
    EXPECT_EQ(read_bytes(dir / "map.t"), expected.map_t);
    EXPECT_EQ(read_bytes(dir / "pal.g"), expected.pal_g);
}

// Sorted because directory_iterator yields entries in no fixed order; callers compare the result
// with a literal list to show that no stray file was written.
std::vector<std::string> folder(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// run_length picks the PCX encoding of the input; seeded writes a blocks.g first and runs the
// mode-5 command instead of mode 6, and the same seed is passed to expected_output.
struct BatchCase {
    const char* name;
    bool run_length;
    bool seeded;
};

class BatchRun : public ::testing::TestWithParam<BatchCase> {};

TEST_P(BatchRun, WritesTheFiveFilesOfTheFormats) {
    const BatchCase& c = GetParam();
    TempDir dir;
    const TestPicture picture = test_picture();
    // The file is written as pic.pcx while the unseeded run names it PIC.PCX, so the run must find
    // it whatever the case of the argument.
    write_bytes(dir / "pic.pcx", pcx_file(picture, c.run_length));
    std::vector<Tile> seed;
    if (c.seeded) {
        // Pattern 9 appears twice, so the seed bank itself holds a repeated tile.
        seed = {pattern_tile(9), pattern_tile(1), pattern_tile(9)};
        write_bytes(dir / "blocks.g", blocks_file(seed));
    }
    const RunResult r =
        run_in(dir.path(), MOSAIKO_BIN, {c.seeded ? "batch5pic.pcx" : "BATCH6PIC.PCX"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
    expect_files(dir, expected_output(picture, seed));
    // Scratch files stay behind: 128 bytes of gblocks.tmp and 2 bytes of gmap.tmp per picture
    // cell, here 24 x 128 = 3072 and 24 x 2 = 48.
    EXPECT_EQ(read_bytes(dir / "gblocks.tmp").size(), 24u * 128);
    EXPECT_EQ(read_bytes(dir / "gmap.tmp").size(), 24u * 2);
}

INSTANTIATE_TEST_SUITE_P(Variants, BatchRun,
                         ::testing::Values(BatchCase{"fresh_raw", false, false},
                                           BatchCase{"fresh_run_length", true, false},
                                           BatchCase{"seeded_run_length", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BatchRefusal, BadSizesEndWithStatusOneAndTouchNoFile) {
    // Width 60 (7 x 8 + 4) is not a multiple of the 8-pixel tile and gets the terse refusal; width
    // 1032 (129 tiles) passes 1024 and gets the message naming the limit.
    const std::pair<int, const char*> cases[] = {{7 * 8 + 4, "oops\n"},
                                                 {129 * 8, "picture larger than 1024 x 512\n"}};
    for (const auto& [width, line] : cases) {
        TempDir dir;
        TestPicture picture = tiled_picture(1, 1, {1});
        Bytes pcx = pcx_file(picture, false);
        // PCX keeps the right edge as the little-endian word Xmax at header bytes 8 and 9, written
        // here as width minus one: 1032 becomes 1031 = 0x0407, so bytes 0x07 then 0x04.
        pcx[8] = uint8_t((width - 1) & 0xFF);
        pcx[9] = uint8_t((width - 1) >> 8);
        write_bytes(dir / "PIC.PCX", pcx);
        const RunResult r = run_in(dir.path(), MOSAIKO_BIN, {"BATCH6PIC.PCX"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, line);
        // Only the input remains: a refused batch run leaves neither output nor scratch file.
        EXPECT_EQ(folder(dir), std::vector<std::string>{"PIC.PCX"});
    }
}

TEST(BatchOverflow, TilesBeyondTheBankAreCountedOnStandardError) {
    TempDir dir;
    std::vector<int> ids;
    for (int i = 0; i < 32 * 17; ++i) ids.push_back(i);  // 544 distinct: 33 do not fit
    const TestPicture picture = tiled_picture(32, 17, ids);
    write_bytes(dir / "PIC.PCX", pcx_file(picture, true));
    // Overflowing the bank is not fatal: the run exits 0, reports the count on standard error and
    // still writes all five files, which expected_output must predict with the same cut-off.
    const RunResult r = run_in(dir.path(), MOSAIKO_BIN, {"BATCH6PIC.PCX"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("mosaiko: PIC.PCX: 33 picture tiles did not fit in the tile bank and "
                         "show tile 0\n"),
              std::string::npos)
        << r.err;
    expect_files(dir, expected_output(picture));
}

TEST(BatchFailure, TooManyBlocksStopsAfterTheTileExportAndKeepsTheOldMapT) {
    // 256 distinct 2 x 2 blocks: each block's top-left tile is its own, the rest one tile.
    std::vector<int> ids(64 * 16, 0);
    // Block b sits at block row b / 32 and block column b % 32, so its top-left cell is tile row 2
    // x (b / 32) and tile column 2 x (b % 32) in the 64-wide grid; b = 33 lands at index 2 x 64 +
    // 2 = 130. The 64 x 16 tile picture holds exactly 32 x 8 = 256 blocks.
    for (int b = 0; b < 256; ++b) ids[size_t((b / 32) * 2 * 64 + (b % 32) * 2)] = b + 1;
    const TestPicture picture = tiled_picture(64, 16, ids);
    TempDir dir;
    write_bytes(dir / "PIC.PCX", pcx_file(picture, true));
    // A recognisable old map.t, 100 bytes of 0x55, must come through the failed export unchanged.
    const Bytes old_map_t(100, 0x55);
    write_bytes(dir / "map.t", old_map_t);
    const RunResult r = run_in(dir.path(), MOSAIKO_BIN, {"BATCH6PIC.PCX"});
    // Status 2, unlike the refusals' 1, marks a failure in the middle of the run, with the message
    // and its reason both on standard error.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Illegal function call"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\nmosaiko: map.t: 256 distinct 2 x 2 blocks; the format holds at most "
                         "255\n"),
              std::string::npos)
        << r.err;
    // map.g, blocks.g and blocks.t come before map.t; pal.g only after it.
    const WorkingOutput expected = expected_output(picture);
    EXPECT_EQ(read_bytes(dir / "map.g"), expected.map_g);
    EXPECT_EQ(read_bytes(dir / "blocks.g"), expected.blocks_g);
    EXPECT_EQ(read_bytes(dir / "blocks.t"), expected.blocks_t);
    EXPECT_EQ(read_bytes(dir / "map.t"), old_map_t);
    EXPECT_FALSE(fs::exists(dir / "pal.g"));
}

// The interactive import paths, each followed by the save keys.
struct ScriptCase {
    const char* name;
    // Command-line arguments; empty for the menu paths.
    std::vector<std::string> args;
    const char* script;  // before the save keys
    bool bmp, seeded;
};

class ScriptedImport : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptedImport, ReachesTheMainLoopWithThePicture) {
    const ScriptCase& c = GetParam();
    TempDir dir;
    const TestPicture picture = test_picture();
    // Both encodings sit in the folder so each path finds the file its script or arguments name.
    write_bytes(dir / "PIC.PCX", pcx_file(picture, true));
    write_bytes(dir / "PIC.BMP", bmp_file(picture));
    std::vector<Tile> seed;
    if (c.seeded) {
        seed = {pattern_tile(2), pattern_tile(77)};
        write_bytes(dir / "blocks.g", blocks_file(seed));
    }
    // Each path's own keys come first, then save_keys saves the five files and exits, so every
    // path ends with the same saves from the main loop.
    write_text(dir / "keys.txt", std::string(c.script) + save_keys);
    const RunResult r = run_in(dir.path(), MOSAIKO_BIN, c.args,
                               {{"MOSAIKO_KEYS", "keys.txt"}, {"MOSAIKO_SCREEN", "end.png"}});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    expect_files(dir, expected_output(picture, seed));
    // The display shows the picture's own colours at 6-bit precision.
    const ScreenShot shot = read_screen_png(dir / "end.png");
    for (int i : {0, 1, 37, 63}) {
        const auto& colour = picture.colours[i];
        for (int k = 0; k < 3; ++k) {
            // Each 0-255 component is rounded to 6 bits and capped at 63, then widened back to 8
            // bits by repeating its top two bits: 255 gives 63.75, rounds to 64, is capped at 63,
            // and 252 | 3 = 255; 130 gives 32.5, which nearbyint rounds to the even 32, and 128 |
            // 2 = 130.
            const int six = std::min(int(std::nearbyint(colour[k] / 4.0)), 63);
            EXPECT_EQ(shot.palette[i][k], (six << 2) | (six >> 4)) << "entry " << i;
        }
    }
}

// The seeded cases, menu 4, menu 5 and LOAD5, start from a two-tile blocks.g; LOAD5 and load6 take
// the picture from the command line, in either case, with no keys before the save keys.
INSTANTIATE_TEST_SUITE_P(
    Paths, ScriptedImport,
    ::testing::Values(ScriptCase{"menu2_bmp", {}, "2\nPIC.BMP\ny\n0\n0\n", true, false},
                      ScriptCase{"menu4_bmp_seeded", {}, "4\nPIC.BMP\n", true, true},
                      ScriptCase{"menu5_pcx_seeded", {}, "5\nPIC.PCX\n", false, true},
                      ScriptCase{"menu6_pcx", {}, "6\nPIC.PCX\n", false, false},
                      ScriptCase{"load5", {"LOAD5PIC.PCX"}, "", false, true},
                      ScriptCase{"load6", {"load6pic.pcx"}, "", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptedLoad, MenuOneAndThreeLoadTheWorkingSetBack) {
    const TestPicture picture = test_picture();
    const WorkingOutput expected = expected_output(picture);
    // Menu 3 reads blocks.g, map.g and pal.g by their default names; menu 1 asks for the tiles,
    // map and palette files in that order, here T.BIN, M.BIN and P.BIN.
    for (const char* script : {"3\n", "1\nT.BIN\nM.BIN\nP.BIN\n"}) {
        TempDir dir;
        const bool named = script[0] == '1';
        write_bytes(dir / (named ? "T.BIN" : "blocks.g"), expected.blocks_g);
        write_bytes(dir / (named ? "M.BIN" : "map.g"), expected.map_g);
        write_bytes(dir / (named ? "P.BIN" : "pal.g"), expected.pal_g);
        write_text(dir / "keys.txt", std::string(script) + save_keys);
        const RunResult r = run_in(dir.path(), MOSAIKO_BIN, {},
                                   {{"MOSAIKO_KEYS", "keys.txt"}, {"MOSAIKO_SCREEN", "end.png"}});
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        // Saving again must reproduce the loaded files byte for byte.
        expect_files(dir, expected);
        // The display shows each loaded colour word's components times 8.
        const ScreenShot shot = read_screen_png(dir / "end.png");
        for (int i : {1, 37, 63}) {
            const int word = word_at(expected.pal_g, 2 * size_t(i));
            // The palette word packs three 3-bit fields: component 0 from bits 3 to 5, component 1
            // from bits 6 to 8 and component 2 from bits 0 to 2, each times 8 to give a 6-bit
            // value; a field of 7 gives 56, shown as 224 | 3 = 227.
            const int six[3] = {(word >> 3 & 7) * 8, (word >> 6 & 7) * 8, (word & 7) * 8};
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(shot.palette[i][k], (six[k] << 2) | (six[k] >> 4)) << "entry " << i;
        }
    }
}

TEST(ScriptedRefusal, UnsupportedBmpEndsWithStatusOneAndNoScratchFile) {
    TempDir dir;
    // Compression 1 in the BMP header is the 8-bit run-length encoding.
    write_bytes(dir / "PIC.BMP", bmp_file(test_picture(), {.compression = 1}));
    write_text(dir / "keys.txt", "4\nPIC.BMP\n");
    const RunResult r = run_in(dir.path(), MOSAIKO_BIN, {}, {{"MOSAIKO_KEYS", "keys.txt"}});
    EXPECT_EQ(r.status, 1);
    // Only the two files the test wrote remain: the refusal leaves no scratch file.
    EXPECT_EQ(folder(dir), (std::vector<std::string>{"PIC.BMP", "keys.txt"}));
}

// One 16-colour picture in every format the editor reads, each converted the three ways a
// user converts it; every way gives the same five files and, interactively, the same screen.
struct FormatFile {
    const char* name;
    // Builds the file's bytes from the picture; name only labels the trace.
    Bytes (*write)(const TestPicture&);
};

const FormatFile format_files[] = {
    {"pcx_raw", [](const TestPicture& p) { return pcx_file(p, false); }},
    {"pcx_run_length", [](const TestPicture& p) { return pcx_file(p, true); }},
    {"bmp", [](const TestPicture& p) { return bmp_file(p); }},
    {"png_8_bit", [](const TestPicture& p) { return png_file(p); }},
    {"png_4_bit", [](const TestPicture& p) { return png_file(p, {.bit_depth = 4}); }},
    {"png_interlaced", [](const TestPicture& p) { return png_file(p, {.interlaced = true}); }},
};

struct Route {
    const char* name;
    std::vector<std::string> args;
    const char* script;  // "" for a batch run
};

class EveryFormat : public ::testing::TestWithParam<Route> {};

TEST_P(EveryFormat, GivesTheSameFilesAndScreen) {
    const Route& route = GetParam();
    TestPicture picture = test_picture();
    // Indices are folded into 0 to 15 and entries 16 to 255 set to black, so a 4-bit PNG carries
    // the same picture as the 8-bit formats and one expectation serves all six.
    for (uint8_t& index : picture.pixels) index %= 16;
    for (size_t i = 16; i < 256; ++i) picture.colours[i] = {0, 0, 0};
    const WorkingOutput expected = expected_output(picture);
    Bytes first_screen;
    for (const FormatFile& format : format_files) {
        SCOPED_TRACE(format.name);
        TempDir dir;
        write_bytes(dir / "PIC", format.write(picture));
        std::vector<std::pair<std::string, std::string>> env;
        // An empty script means a batch run: no key file, no screen, and the screen check below is
        // skipped.
        if (*route.script) {
            write_text(dir / "keys.txt", std::string(route.script) + save_keys);
            env = {{"MOSAIKO_KEYS", "keys.txt"}, {"MOSAIKO_SCREEN", "end.png"}};
        }
        const RunResult r = run_in(dir.path(), MOSAIKO_BIN, route.args, env);
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.err, "");
        expect_files(dir, expected);
        if (!*route.script) continue;
        const Bytes screen = read_bytes(dir / "end.png");
        // The first format's PNG becomes the reference, and screens are compared as whole PNG
        // files, encoder output included.
        if (first_screen.empty()) first_screen = screen;
        EXPECT_TRUE(screen == first_screen) << "the screen differs from " << format_files[0].name;
    }
}

// The input is named PIC with no extension, so each run must tell the format from the file's
// content.
INSTANTIATE_TEST_SUITE_P(Routes, EveryFormat,
                         ::testing::Values(Route{"batch6", {"BATCH6PIC"}, ""},
                                           Route{"load6", {"LOAD6PIC"}, "{Pause}"},
                                           Route{"menu6", {}, "6\nPIC\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bundled sample converts in each of its forms, to the same files.
TEST(Samples, ConvertInEveryForm) {
    // The samples folder lies two levels above the test data folder.
    const fs::path samples = fs::path(TEST_DATA_DIR) / ".." / ".." / "samples";
    std::vector<WorkingOutput> outputs;
    for (const char* name : {"sample.pcx", "sample.bmp", "sample.png"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        fs::copy_file(samples / name, dir / name);
        const RunResult r = run_in(dir.path(), MOSAIKO_BIN, {"BATCH6", name});
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.err, "");
        outputs.push_back({read_bytes(dir / "map.g"), read_bytes(dir / "blocks.g"),
                           read_bytes(dir / "blocks.t"), read_bytes(dir / "map.t"),
                           read_bytes(dir / "pal.g")});
    }
    // Every output is compared with the first, the PCX one.
    for (const WorkingOutput& output : outputs) {
        EXPECT_TRUE(output.map_g == outputs[0].map_g && output.blocks_g == outputs[0].blocks_g &&
                    output.blocks_t == outputs[0].blocks_t && output.map_t == outputs[0].map_t &&
                    output.pal_g == outputs[0].pal_g);
    }
}

}  // namespace
