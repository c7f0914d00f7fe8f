// Picture import: PCX and BMP readers, refusals, cutting windows, merging into the bank.
#include <random>

#include "editor/io/bmp_import.h"
#include "editor/io/map_export.h"
#include "editor/io/pcx_import.h"
#include "editor/io/picture_bytes.h"
#include "editor/io/tile_export.h"
#include "editor/io/tile_merge.h"
#include "editor/io/working_files.h"
#include "io_fixture.h"

namespace {

// A picture with repeats, a blank tile and pixel values of 64 and more.
Picture sample_picture() {
    return tiled_picture(5, 3, {3, 9, 3, 3, 700, 9, 0, 0, 42, 3, 5, 6, 7, 8, 9});
}

class ImportTest : public IoTest {
protected:
    void expect_output(const WorkingOutput& expected) {
        ASSERT_EQ(run([&](Devices& d) {
                      save_map(*ws, d.files);
                      save_tiles(*ws, d.files);
                      export_tiles(*ws, d.files);
                      export_map(*ws, d.files, 32);
                      save_palette(*ws, d.files);
                  }),
                  returned);
        EXPECT_EQ(file("map.g"), expected.map_g);
        EXPECT_EQ(file("blocks.g"), expected.blocks_g);
        EXPECT_EQ(file("blocks.t"), expected.blocks_t);
        EXPECT_EQ(file("map.t"), expected.map_t);
        EXPECT_EQ(file("pal.g"), expected.pal_g);
    }
    int import_pcx_file(bool seeded) {
        ws->PictureFileName = "PIC.PCX";
        return run([&](Devices& d) { import_pcx(*ws, d, seeded, false); });
    }
    void expect_untouched_scratch() {
        EXPECT_FALSE(exists("gblocks.tmp"));
        EXPECT_FALSE(exists("gmap.tmp"));
    }
};

struct PcxCase {
    bool run_length;
    int bytes_per_line;  // 0: the width
};

class PcxEncodings : public ImportTest, public ::testing::WithParamInterface<PcxCase> {};

TEST_P(PcxEncodings, FreshImportGivesTheFormatsFiles) {
    const Picture picture = sample_picture();
    put_file("PIC.PCX", pcx_file(picture, GetParam().run_length, GetParam().bytes_per_line));
    ASSERT_EQ(import_pcx_file(false), returned);
    EXPECT_EQ(ws->TileCount, 9);
    EXPECT_EQ(ws->TileMap[1][1], 1);
    EXPECT_EQ(ws->TileMap[3][1], 1);
    EXPECT_EQ(file("gmap.tmp").size(), 30u);
    EXPECT_EQ(file("gblocks.tmp").size(), 15u * 128);
    expect_output(expected_output(picture));
}

INSTANTIATE_TEST_SUITE_P(Encodings, PcxEncodings,
                         ::testing::Values(PcxCase{false, 0}, PcxCase{true, 0}, PcxCase{true, 42}));

TEST_F(ImportTest, RunLengthRunsMayCrossScanlinesAndTruncatedDataReadsZero) {
    Bytes pcx = pcx_file(tiled_picture(1, 1, {0}), true);
    pcx.resize(128);
    pcx[66] = 4;  // 4 bytes per scanline, 8 pixel columns: columns 4..7 read 0
    // 6 x 0x11 spans scanlines 0 and 1; 0xC5 comes as a run of 1; 0xC0 0x99 is an empty run.
    pcx.insert(pcx.end(), {0xC6, 0x11, 0xC1, 0xC5, 0xC0, 0x99, 0x22, 0x33});
    MemoryBytes bytes(pcx);
    PcxPixels pixels(read_pcx_layout(bytes), bytes);
    const int row0[8] = {0x11, 0x11, 0x11, 0x11, 0, 0, 0, 0};
    const int row1[4] = {0x11, 0x11, 0xC5, 0x22};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(pixels.at(x, 0), row0[x]) << x;
    for (int x = 0; x < 4; ++x) EXPECT_EQ(pixels.at(x, 1), row1[x]) << x;
    EXPECT_EQ(pixels.at(0, 2), 0x33);
    EXPECT_EQ(pixels.at(1, 2), 0);     // past the end of the file
    EXPECT_EQ(pixels.at(0, 0), 0x11);  // an earlier band decodes again
}

TEST_F(ImportTest, SeededImportKeepsSavedNumbersAndTakesTheLowestEqualTile) {
    const Picture picture = sample_picture();
    // Saved tiles: 1, then the picture's first tile twice (2 and 3), then others.
    const std::vector<Tile> seed = {pattern_tile(100), pattern_tile(3), pattern_tile(3),
                                    pattern_tile(101)};
    put_file("blocks.g", blocks_file(seed));
    put_file("PIC.PCX", pcx_file(picture, true));
    ASSERT_EQ(import_pcx_file(true), returned);
    EXPECT_EQ(word_at(file("gmap.tmp"), 0), 2);
    EXPECT_EQ(ws->TileCount, 4 + 8);
    EXPECT_EQ(ws->TileMap[2][1], 5);  // the first new tile follows the saved ones
    expect_output(expected_output(picture, seed));
}

TEST_F(ImportTest, BankLimitMapsFurtherNewTilesToZeroInEveryVariant) {
    // 600 distinct tiles, then repeats of early ones that must still find their numbers.
    std::vector<int> ids;
    for (int i = 0; i < 600; ++i) ids.push_back(i);
    for (int i = 0; i < 40; ++i) ids.push_back(i * 7);
    const Picture picture = tiled_picture(32, 20, ids);
    put_file("PIC.PCX", pcx_file(picture, false));
    for (bool seeded : {false, true}) {
        ws = std::make_unique<Workspace>();
        ASSERT_EQ(import_pcx_file(seeded), returned);
        EXPECT_EQ(ws->TileCount, 511);
        EXPECT_EQ(ws->TileMap[32][16], 0);  // tile 512 of the picture
        EXPECT_EQ(ws->TileMap[25][19], 1);  // id 0 again
        expect_output(expected_output(picture));
    }
}

TEST_F(ImportTest, MergingGivesTheLinearScanNumbers) {
    std::mt19937 random(7);
    auto random_tile = [&] {
        Tile t{};
        for (int k = 0; k < 64; k += 16) t[k] = int16_t(random() % 3);  // 81 contents
        return t;
    };
    std::vector<Tile> bank, cut;
    for (int i = 0; i < 40; ++i) bank.push_back(random_tile());
    for (int i = 0; i < 600; ++i) cut.push_back(random_tile());
    put_file("blocks.g", blocks_file(bank));
    put_file("gblocks.tmp", blocks_file(cut));
    ASSERT_EQ(run([&](Devices& d) { merge_cut_tiles(*ws, d.files, MergeStart::saved_tiles); }),
              returned);
    const Bytes gmap = file("gmap.tmp");
    ASSERT_EQ(gmap.size(), 2 * cut.size());
    for (size_t i = 0; i < cut.size(); ++i) {
        int expected = 0;
        for (size_t n = 0; n < bank.size() && !expected; ++n)
            if (bank[n] == cut[i]) expected = int(n) + 1;
        if (!expected) {
            bank.push_back(cut[i]);
            expected = int(bank.size());
        }
        ASSERT_EQ(word_at(gmap, 2 * i), expected) << "cut tile " << i;
    }
    EXPECT_EQ(ws->TileCount, int(bank.size()));
}

TEST_F(ImportTest, FreshMergeOfNothingMakesABlankTileOneAndLeavesTheMap) {
    ws->TileMap[1][1] = 7;
    ASSERT_EQ(run([&](Devices& d) {
                  merge_cut_tiles(*ws, d.files, MergeStart::empty);
                  build_map(*ws, d.files);
              }),
              returned);
    EXPECT_EQ(ws->TileCount, 1);
    for (int k = 1; k <= 64; ++k) EXPECT_EQ(ws->TileBank[1][k], 0);
    EXPECT_EQ(ws->TileMap[1][1], 7);
    EXPECT_EQ(file("gmap.tmp"), (Bytes{1, 0}));
}

struct SizeCase {
    int xmin, ymin, xmax, ymax;
    int status;
    const char* line;  // printed on a refusal
};

class PcxSizes : public ImportTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PcxSizes, SizesAreCheckedBeforeAnyScratchFile) {
    const SizeCase& c = GetParam();
    Bytes pcx = pcx_file(tiled_picture(1, 1, {1}), false);
    for (auto [offset, value] : {std::pair{4, c.xmin}, {6, c.ymin}, {8, c.xmax}, {10, c.ymax}}) {
        pcx[offset] = uint8_t(value & 0xFF);
        pcx[offset + 1] = uint8_t((value >> 8) & 0xFF);
    }
    put_file("PIC.PCX", pcx);
    EXPECT_EQ(import_pcx_file(false), c.status);
    if (c.status == returned) return;
    EXPECT_EQ(printed, std::string(c.line) + "\n");
    expect_untouched_scratch();
}

INSTANTIATE_TEST_SUITE_P(
    Corners, PcxSizes,
    ::testing::Values(SizeCase{8, 0, 327, 199, IoTest::returned, ""},  // size only from the corners
                      SizeCase{0, 0, 319, 195, 1, "oops"}, SizeCase{0, 0, 318, 199, 1, "oops"},
                      SizeCase{0, 0, 1031, 7, 1, "picture larger than 1024 x 512"},
                      SizeCase{0, 0, 7, 519, 1, "picture larger than 1024 x 512"},
                      SizeCase{16, 0, 7, 7, IoTest::returned, ""},       // -8 wide: nothing cut
                      SizeCase{0, 0, 32767, 7, IoTest::returned, ""}));  // wraps to -32768 wide

TEST_F(ImportTest, MissingPcxIsOops) {
    EXPECT_EQ(import_pcx_file(false), 1);
    EXPECT_EQ(printed, "oops\n");
    expect_untouched_scratch();
}

TEST_F(ImportTest, PcxMenuChoiceAsksForTheName) {
    put_file("PIC.PCX", pcx_file(sample_picture(), true));
    ASSERT_EQ(run([&](Devices& d) { import_pcx(*ws, d, false, true); }, {"PIC.PCX"}), returned);
    EXPECT_EQ(printed.substr(0, 4), "PCX ");
    EXPECT_EQ(ws->PictureFileName, "PIC.PCX");
    EXPECT_EQ(ws->TileCount, 9);
}

// BMP layouts the reader must handle like the plain 40-byte, 256-colour, bottom-up form.
struct BmpCase {
    const char* name;
    BmpOptions options;
};

class BmpLayouts : public ImportTest, public ::testing::WithParamInterface<BmpCase> {};

TEST_P(BmpLayouts, BothMenuChoicesImportTheSamePicture) {
    Picture picture = sample_picture();
    put_file("PIC.BMP", bmp_file(picture, GetParam().options));
    if (GetParam().options.colours != 0)
        for (size_t i = GetParam().options.colours; i < 256; ++i) picture.colours[i] = {0, 0, 0};
    for (bool seeded : {false, true}) {
        ws = std::make_unique<Workspace>();
        std::vector<std::string> answers = {"PIC.BMP"};
        if (!seeded) answers.insert(answers.end(), {"y", "0", "0"});
        ASSERT_EQ(run([&](Devices& d) { import_bmp(*ws, d, seeded); }, answers), returned);
        EXPECT_EQ(ws->PictureHeight, 24);
        expect_output(expected_output(picture));
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, BmpLayouts,
                         ::testing::Values(BmpCase{"plain", {}},
                                           BmpCase{"top_down", {.top_down = true}},
                                           BmpCase{"sixteen_colours", {.colours = 16}},
                                           BmpCase{"v4_header", {.header_size = 108}},
                                           BmpCase{"gap_before_pixels", {.gap = 100}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImportTest, BmpChoiceTwoAsksItsQuestionsInOrder) {
    put_file("PIC.BMP", bmp_file(sample_picture()));
    ASSERT_EQ(run([&](Devices& d) { import_bmp(*ws, d, false); }, {"PIC.BMP", "y", "0", "0"}),
              returned);
    const std::vector<std::string> labels = {"BMP ", "reload y/n ", "h offset ", "v offset "};
    size_t at = 0;
    for (const auto& label : labels) {
        at = printed.find(label, at);
        ASSERT_NE(at, std::string::npos) << label << " in " << printed;
    }
}

TEST_F(ImportTest, UnsupportedBmpIsRefusedBeforeAnyScratchFile) {
    for (BmpOptions options : {BmpOptions{.bit_count = 24}, BmpOptions{.compression = 1},
                               BmpOptions{.header_size = 12}}) {
        put_file("PIC.BMP", bmp_file(sample_picture(), options));
        EXPECT_EQ(run([&](Devices& d) { import_bmp(*ws, d, true); }, {"PIC.BMP"}), 1);
        EXPECT_EQ(printed, "BMP ? PIC.BMP\nBMP not 8-bit uncompressed\n");
        expect_untouched_scratch();
    }
}

TEST_F(ImportTest, BmpHeightNotAMultipleOf8IsOopsOnlyForChoiceFour) {
    Picture picture = sample_picture();
    picture.height = 20;
    picture.pixels.resize(size_t(picture.width) * 20);
    put_file("PIC.BMP", bmp_file(picture));
    EXPECT_EQ(run([&](Devices& d) { import_bmp(*ws, d, true); }, {"PIC.BMP"}), 1);
    EXPECT_EQ(printed, "BMP ? PIC.BMP\noops\n");
    expect_untouched_scratch();
    // Choice 2 cuts round(20 / 8 - 1) + 1 = 3 rows, the last half outside, read as 0.
    EXPECT_EQ(run([&](Devices& d) { import_bmp(*ws, d, false); }, {"PIC.BMP", "y", "0", "0"}),
              returned);
    EXPECT_EQ(file("gblocks.tmp").size(), 15u * 128);
    EXPECT_EQ(ws->TileMap[1][2], 2);  // map rows: round(2.5) = 2
    EXPECT_EQ(ws->TileMap[1][3], 0);
}

TEST_F(ImportTest, BmpPaletteRoundsHalfToEven) {
    Picture picture = sample_picture();
    picture.colours[0] = {255, 255, 255};
    picture.colours[1] = {40, 24, 8};
    picture.colours[2] = {48, 80, 16};
    put_file("PIC.BMP", bmp_file(picture));
    ASSERT_EQ(run([&](Devices& d) { import_bmp(*ws, d, true); }, {"PIC.BMP"}), returned);
    EXPECT_EQ(ws->Palette[0], (std::array<Word, 4>{0, 7, 7, 7}));
    EXPECT_EQ(ws->Palette[1], (std::array<Word, 4>{0, 1, 1, 0}));
    EXPECT_EQ(ws->Palette[2], (std::array<Word, 4>{0, 2, 2, 0}));
}

TEST_F(ImportTest, ReloadNoKeepsTheEarlierCutAndTakesTheNewColours) {
    put_file("A.BMP", bmp_file(sample_picture()));
    ASSERT_EQ(run([&](Devices& d) { import_bmp(*ws, d, false); }, {"A.BMP", "y", "0", "0"}),
              returned);
    const Bytes earlier_cut = file("gblocks.tmp");
    Picture other = tiled_picture(5, 3, std::vector<int>(15, 77));
    other.colours[0] = {255, 0, 0};
    put_file("B.BMP", bmp_file(other));
    ws = std::make_unique<Workspace>();
    ASSERT_EQ(run([&](Devices& d) { import_bmp(*ws, d, false); }, {"B.BMP", "n", "0", "0"}),
              returned);
    EXPECT_EQ(file("gblocks.tmp"), earlier_cut);
    EXPECT_EQ(ws->TileCount, 9);
    EXPECT_EQ(ws->Palette[0], (std::array<Word, 4>{0, 7, 0, 0}));
}

TEST_F(ImportTest, OffsetWindowsReadZeroOutsideThePictureAndStayWithinTheMap) {
    put_file("PIC.BMP", bmp_file(sample_picture()));
    // Up and left of the picture: rows and columns outside read 0, never header bytes;
    // the window is bounded by the map's 64 x 128 tiles.
    ASSERT_EQ(
        run([&](Devices& d) { import_bmp(*ws, d, false); }, {"PIC.BMP", "y", "-32768", "-32768"}),
        returned);
    const Bytes cut = file("gblocks.tmp");
    ASSERT_EQ(cut.size(), 64u * 128 * 128);
    EXPECT_EQ(std::count(cut.begin(), cut.end(), 0), std::ptrdiff_t(cut.size()));
    EXPECT_EQ(ws->TileCount, 1);
    // Down and right: beyond the last row and column reads 0 as well.
    ws = std::make_unique<Workspace>();
    ASSERT_EQ(run([&](Devices& d) { import_bmp(*ws, d, false); }, {"PIC.BMP", "y", "36", "20"}),
              returned);
    const Bytes shifted = file("gblocks.tmp");
    ASSERT_EQ(shifted.size(), 1u * 128);  // last row and column: round(4 / 8 - 1) = 0
    const Picture picture = sample_picture();
    for (int k = 0; k < 64; ++k) {
        const int x = 36 + k % 8, y = 20 + k / 8;
        const int expected = x < 40 && y < 24 ? picture.pixels[size_t(y) * 40 + x] : 0;
        EXPECT_EQ(word_at(shifted, 2 * size_t(k)), expected) << k;
    }
}

}  // namespace
