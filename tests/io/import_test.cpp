// Picture import: the readers of each format, refusals and their reasons, cutting windows,
// merging into the bank.
#include <random>
#include <utility>

#include "editor/io/map_export.h"
#include "editor/io/pcx_reader.h"
#include "editor/io/picture_bytes.h"
#include "editor/io/picture_import.h"
#include "editor/io/picture_tiles.h"
#include "editor/io/tile_export.h"
#include "editor/io/tile_merge.h"
#include "editor/io/working_files.h"
#include "io_fixture.h"

namespace {

// A picture with repeats, a blank tile and pixel values of 64 and more.
TestPicture sample_picture() {
    // Five tiles across and three down, so 40 x 24 pixels. The 15 ids hold nine distinct ones (3,
    // 9, 700, 0, 42, 5, 6, 7, 8), which is why fresh imports expect a TileCount of 9. Ids 3 and 9
    // repeat, so later tiles must reuse their numbers.
    return tiled_picture(5, 3, {3, 9, 3, 3, 700, 9, 0, 0, 42, 3, 5, 6, 7, 8, 9});
}

// The empty prompt means nothing is asked: the name is taken from PictureFileName, which
// import_file sets first. The strict test also uses this emptiness to decide whether it must
// supply answers.
PicturePath pcx_keyword(bool seeded) {
    return {.own_format = PictureFormat::pcx, .seeded = seeded};
}

// Menu choices 4 (seeded) and 2.
PicturePath bmp_menu(bool seeded) {
    // The seeded path (choice 4) asks only for the name. The other path (choice 2) also asks
    // reload y/n and the two offsets, so its callers must supply three more answers.
    if (seeded) return {.prompt = "BMP ", .own_format = PictureFormat::bmp, .seeded = true};
    return {.prompt = "BMP ", .own_format = PictureFormat::bmp, .asks_window = true};
}

// A size check that takes every size (readers tested alone).
void any_size(int64_t, int64_t) {}

// Each helper goes through run, which gives the Devices and feeds the scripted answers. It returns
// the status that the tests compare with `returned` (taken) or 1 (refused); what was printed and
// reported ends up in printed and errors.
class ImportTest : public IoTest {
protected:
    // Saves and exports the workspace in a single run, then compares all five resulting files with
    // the expected bytes. Each import test is thereby checked on the files a user ends up with,
    // not only on the workspace fields.
    void expect_output(const WorkingOutput& expected) {
        ASSERT_EQ(run([&](Devices& d) {
                      save_map(*ws, d.files, d.paths);
                      save_tiles(*ws, d.files, d.paths);
                      export_tiles(*ws, d.files, d.paths);
                      export_map(*ws, d.files, d.paths, 32);
                      save_palette(*ws, d.files, d.paths);
                  }),
                  returned);
        EXPECT_EQ(file("map.g"), expected.map_g);
        EXPECT_EQ(file("blocks.g"), expected.blocks_g);
        EXPECT_EQ(file("blocks.t"), expected.blocks_t);
        EXPECT_EQ(file("map.t"), expected.map_t);
        EXPECT_EQ(file("pal.g"), expected.pal_g);
    }
    // PictureFileName is set before the run, because a path with no prompt reads its name from
    // there. The ImportedPicture result is kept in imported so tests can check its tile counts,
    // high pixels and shown colours afterwards.
    int import_file(const std::string& name, const PicturePath& path,
                    const std::vector<std::string>& answers = {}) {
        ws->PictureFileName = name;
        return run([&](Devices& d) { imported = import_picture(*ws, d, path); }, answers);
    }
    int import_pcx_file(bool seeded) { return import_file("PIC.PCX", pcx_keyword(seeded)); }
    // Choice 4, or choice 2 with the answers "y", 0, 0.
    int import_bmp_file(bool seeded, const std::string& name = "PIC.BMP") {
        std::vector<std::string> answers = {name};
        // Choice 2 goes on to ask reload y/n and the two offsets. "y" cuts the picture afresh, and
        // 0, 0 puts the window at the picture's top left corner.
        if (!seeded) answers.insert(answers.end(), {"y", "0", "0"});
        return import_file("", bmp_menu(seeded), answers);
    }
    // A refusal must end the screen output with its screen line and write exactly one error line,
    // "mosaiko: <name>: <reason>". It must also leave no scratch file behind.
    void expect_refusal(const std::string& screen_line, const std::string& reason) {
        EXPECT_TRUE(printed.ends_with(screen_line + "\n")) << printed;
        EXPECT_EQ(errors, "mosaiko: " + ws->PictureFileName + ": " + reason + "\n");
        expect_untouched_scratch();
    }
    // gblocks.tmp holds the cut tiles and gmap.tmp the tile numbers. A refused picture must write
    // neither.
    void expect_untouched_scratch() {
        EXPECT_FALSE(exists("gblocks.tmp"));
        EXPECT_FALSE(exists("gmap.tmp"));
    }

    // This is overwritten by each import_file, so it always describes the latest import.
    ImportedPicture imported;
};

struct PcxCase {
    bool run_length;
    // With 42 for a 40-pixel picture, each scanline carries two padding bytes that the reader must
    // skip.
    int bytes_per_line;  // 0: the width
};

// The fixture is parameterised over the three PCX encodings listed in the instantiation below.
class PcxEncodings : public ImportTest, public ::testing::WithParamInterface<PcxCase> {};

TEST_P(PcxEncodings, FreshImportGivesTheFormatsFiles) {
    const TestPicture picture = sample_picture();
    put_file("PIC.PCX", pcx_file(picture, GetParam().run_length, GetParam().bytes_per_line));
    ASSERT_EQ(import_pcx_file(false), returned);
    // The 15 tiles of the picture give 15 map words, two bytes each, so gmap.tmp is 30 bytes. Each
    // cut tile is 64 words, or 128 bytes, in gblocks.tmp.
    EXPECT_EQ(ws->TileCount, 9);
    // TileMap is indexed [column][row] from 1. The third tile of row 1 is id 3 again, so it takes
    // the first tile's number 1.
    EXPECT_EQ(ws->TileMap[1][1], 1);
    EXPECT_EQ(ws->TileMap[3][1], 1);
    EXPECT_EQ(file("gmap.tmp").size(), 30u);
    EXPECT_EQ(file("gblocks.tmp").size(), 15u * 128);
    expect_output(expected_output(picture));
}

// The cases are raw, run length, and run length with scanlines padded beyond the width. All three
// must give the same files.
INSTANTIATE_TEST_SUITE_P(Encodings, PcxEncodings,
                         ::testing::Values(PcxCase{false, 0}, PcxCase{true, 0}, PcxCase{true, 42}));

TEST_F(ImportTest, RunLengthRunsMayCrossScanlinesAndTruncatedDataReadsZero) {
    // Resizing to 128 keeps only the header and drops the encoded pixels, so the bytes appended
    // next are the whole pixel data.
    Bytes pcx = pcx_file(tiled_picture(1, 1, {0}), true);
    pcx.resize(128);
    pcx[66] = 4;  // 4 bytes per scanline, 8 pixel columns: columns 4..7 read 0
    // 6 x 0x11 spans scanlines 0 and 1; 0xC5 comes as a run of 1; 0xC0 0x99 is an empty run.
    pcx.insert(pcx.end(), {0xC6, 0x11, 0xC1, 0xC5, 0xC0, 0x99, 0x22, 0x33});
    MemoryBytes bytes(pcx);
    // any_size accepts the 8 x 8 size, so only the decoding is under test here.
    const Picture picture = read_pcx(bytes, any_size);
    // Row 0 takes four of the six 0x11 bytes. Its other four columns have no bytes in the scanline
    // and read 0.
    const int row0[8] = {0x11, 0x11, 0x11, 0x11, 0, 0, 0, 0};
    // Row 1 gets the last two 0x11 bytes, then the single 0xC5. The empty 0xC0 run takes 0x99 with
    // it and yields nothing, so 0x22 comes next.
    const int row1[4] = {0x11, 0x11, 0xC5, 0x22};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(picture.pixel(x, 0), row0[x]) << x;
    for (int x = 0; x < 4; ++x) EXPECT_EQ(picture.pixel(x, 1), row1[x]) << x;
    // The last byte, 0x33, starts row 2.
    EXPECT_EQ(picture.pixel(0, 2), 0x33);
    EXPECT_EQ(picture.pixel(1, 2), 0);  // past the end of the file
}

// Saved numbers 2 and 3 both equal the picture's first tile. The lookup must give the lower one,
// 2.
TEST_F(ImportTest, SeededImportKeepsSavedNumbersAndTakesTheLowestEqualTile) {
    const TestPicture picture = sample_picture();
    // Saved tiles: 1, then the picture's first tile twice (2 and 3), then others.
    const std::vector<Tile> seed = {pattern_tile(100), pattern_tile(3), pattern_tile(3),
                                    pattern_tile(101)};
    put_file("blocks.g", blocks_file(seed));
    put_file("PIC.PCX", pcx_file(picture, true));
    ASSERT_EQ(import_pcx_file(true), returned);
    EXPECT_EQ(word_at(file("gmap.tmp"), 0), 2);
    // Of the picture's nine distinct tiles, one is already saved, so eight are added to the four
    // saved tiles.
    EXPECT_EQ(ws->TileCount, 4 + 8);
    // The second tile (id 9) is the first new content, so it gets 5, right after the four saved
    // tiles.
    EXPECT_EQ(ws->TileMap[2][1], 5);  // the first new tile follows the saved ones
    expect_output(expected_output(picture, seed));
}

// The picture is 32 x 20 = 640 tiles: 600 distinct, then 40 repeats of ids below 280. Every repeat
// was therefore among the kept tiles.
TEST_F(ImportTest, BankLimitMapsFurtherNewTilesToZeroInEveryVariant) {
    // 600 distinct tiles, then repeats of early ones that must still find their numbers.
    std::vector<int> ids;
    for (int i = 0; i < 600; ++i) ids.push_back(i);
    for (int i = 0; i < 40; ++i) ids.push_back(i * 7);
    const TestPicture picture = tiled_picture(32, 20, ids);
    put_file("PIC.PCX", pcx_file(picture, false));
    for (bool seeded : {false, true}) {
        // A new workspace each round, so the seeded import does not start from the unseeded one's
        // bank.
        ws = std::make_unique<Workspace>();
        ASSERT_EQ(import_pcx_file(seeded), returned);
        // The bank stops at 511 tiles, so 600 - 511 = 89 distinct tiles get no number.
        EXPECT_EQ(ws->TileCount, 511);
        // Column 32 of row 16 is tile (16 - 1) x 32 + 32 = 512, which is id 511. It is the 512th
        // distinct tile, one past the bank, so it shows 0.
        EXPECT_EQ(ws->TileMap[32][16], 0);  // tile 512 of the picture
        // Column 25 of row 19 is tile 18 x 32 + 25 = 601, the first repeat (id 0). It still finds
        // its number 1.
        EXPECT_EQ(ws->TileMap[25][19], 1);  // id 0 again
        // Counted as cut tiles, not as contents; said in an editing run too.
        EXPECT_TRUE(
            errors.ends_with("\nmosaiko: PIC.PCX: 89 picture tiles did not fit in the "
                             "tile bank and show tile 0\n"))
            << errors;
        EXPECT_EQ(imported.tiles.distinct, 600);
        EXPECT_EQ(imported.tiles.kept, 511);
        EXPECT_EQ(imported.tiles.dropped, 89);
        expect_output(expected_output(picture));
    }
}

// The picture's distinct tiles, however many of them equal saved tiles or each other.
TEST_F(ImportTest, MergeCountsTheDistinctTilesOfThePicture) {
    // blocks.g holds pattern 3 twice. Only one distinct tile of the picture equals a saved tile,
    // and the counts must be the same whether or not the merge starts from these saved tiles.
    put_file("blocks.g", blocks_file({pattern_tile(3), pattern_tile(3), pattern_tile(50)}));
    put_file("PIC.PCX", pcx_file(sample_picture(), false));  // 9 distinct, one of them saved
    for (bool seeded : {false, true}) {
        ws = std::make_unique<Workspace>();
        ASSERT_EQ(import_pcx_file(seeded), returned);
        EXPECT_EQ(imported.tiles.distinct, 9) << seeded;
        EXPECT_EQ(imported.tiles.kept, 9);
        EXPECT_EQ(imported.tiles.dropped, 0);
    }
}

// --strict: each warning refuses the picture on every picture path, and the folder stays as
// it was: no scratch file, and no blocks.g made up for a seeded path.
TEST_F(ImportTest, StrictRefusesOnEachWarningBeforeWritingAnyFile) {
    struct Case {
        TestPicture picture;
        std::string reason;
    };
    // The number of high pixels is counted from the picture itself, so the expected warning text
    // follows whatever tiled_picture makes.
    const TestPicture high = tiled_picture(2, 1, {1, 2});
    const auto high_pixels = std::count_if(high.pixels.begin(), high.pixels.end(),
                                           [](uint8_t index) { return index >= 64; });
    const Case cases[] = {
        {high, std::to_string(high_pixels) +
                   " pixels use palette entries 64..255; only entries 0..63 (four banks of 16) "
                   "are shown and exported"},
        {numbered_picture(32, 17), "33 picture tiles did not fit in the tile bank and show tile 0"},
    };
    for (const Case& c : cases) {
        // Both PCX keyword variants and BMP choices 2 and 4 must refuse the same way.
        for (PicturePath path :
             {pcx_keyword(false), pcx_keyword(true), bmp_menu(false), bmp_menu(true)}) {
            SCOPED_TRACE(c.reason + " " + std::string(path.prompt) + std::to_string(path.seeded));
            // The folder is emptied each round, so a file left by an earlier round cannot pass
            // for, or hide, a write by this one.
            for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
                std::filesystem::remove(entry.path());
            // Both files are written: the keyword paths read PIC.PCX and the menu paths PIC.BMP.
            put_file("PIC.PCX", pcx_file(c.picture, true));
            put_file("PIC.BMP", bmp_file(c.picture));
            path.warnings = Warnings::refuse;
            ws = std::make_unique<Workspace>();
            // Keyword paths take the name from PictureFileName. Menu paths are answered with the
            // name, and with reload and offsets when the path asks for a window.
            const int status =
                path.prompt.empty()
                    ? import_file("PIC.PCX", path)
                    : import_file("", path,
                                  path.asks_window
                                      ? std::vector<std::string>{"PIC.BMP", "y", "0", "0"}
                                      : std::vector<std::string>{"PIC.BMP"});
            EXPECT_EQ(status, 1);
            expect_refusal("oops", c.reason);
            // Not even a seeded path may create blocks.g when it refuses.
            EXPECT_FALSE(exists("blocks.g"));
        }
    }
}

// The tiles kept from an earlier cut (reload "n") are merged, and refused, the same way; the
// earlier cut stays as it was.
TEST_F(ImportTest, StrictRefusesAnEarlierCutThatOverflowsTheBank) {
    // The earlier cut holds 600 distinct tiles. Answering "n" keeps it, so the merge sees them
    // instead of the one-tile picture and overflows by 600 - 511 = 89.
    put_file("PIC.BMP", bmp_file(numbered_picture(1, 1)));
    std::vector<Tile> cut;
    for (int i = 0; i < 600; ++i) cut.push_back(pattern_tile(i));
    put_file("gblocks.tmp", blocks_file(cut));
    PicturePath path = bmp_menu(false);
    path.warnings = Warnings::refuse;
    EXPECT_EQ(import_file("", path, {"PIC.BMP", "n", "0", "0"}), 1);
    EXPECT_EQ(errors,
              "mosaiko: PIC.BMP: 89 picture tiles did not fit in the tile bank and show tile 0\n");
    // The kept cut must still hold its 600 tiles byte for byte.
    EXPECT_EQ(file("gblocks.tmp"), blocks_file(cut));
    EXPECT_FALSE(exists("gmap.tmp"));
}

// The expected numbers come from a plain linear scan, and the merge must agree with it for every
// cut tile.
TEST_F(ImportTest, MergingGivesTheLinearScanNumbers) {
    // A fixed seed, so the same bank and cut come up on every run.
    std::mt19937 random(7);
    auto random_tile = [&] {
        Tile t{};
        // Only four positions vary, each over 0..2, so there are 3^4 = 81 contents. With 640
        // tiles, many equal each other and the saved ones.
        for (int k = 0; k < 64; k += 16) t[k] = int16_t(random() % 3);  // 81 contents
        return t;
    };
    std::vector<Tile> bank, cut;
    for (int i = 0; i < 40; ++i) bank.push_back(random_tile());
    for (int i = 0; i < 600; ++i) cut.push_back(random_tile());
    put_file("blocks.g", blocks_file(bank));
    put_file("gblocks.tmp", blocks_file(cut));
    // The merge starts from the saved tiles, and the numbers it returns are written to gmap.tmp.
    ASSERT_EQ(run([&](Devices& d) {
                  write_tile_numbers(
                      d.files, d.paths,
                      merge_tiles(*ws, d.files, d.paths, read_cut_tiles(d.files, d.paths),
                                  MergeStart::saved_tiles)
                          .numbers);
              }),
              returned);
    const Bytes gmap = file("gmap.tmp");
    // There is one 16-bit number per cut tile.
    ASSERT_EQ(gmap.size(), 2 * cut.size());
    for (size_t i = 0; i < cut.size(); ++i) {
        // The lowest equal bank tile wins. For example, a cut tile equal to bank[4] and bank[9]
        // expects 5.
        int expected = 0;
        for (size_t n = 0; n < bank.size() && !expected; ++n)
            if (bank[n] == cut[i]) expected = int(n) + 1;
        // A new content is appended, and its number is the bank's new size.
        if (!expected) {
            bank.push_back(cut[i]);
            expected = int(bank.size());
        }
        ASSERT_EQ(word_at(gmap, 2 * i), expected) << "cut tile " << i;
    }
    // The workspace's count must match the bank grown by the scan.
    EXPECT_EQ(ws->TileCount, int(bank.size()));
}

// No gblocks.tmp exists, so the cut is empty. Starting empty must still make tile 1, all zero.
TEST_F(ImportTest, FreshMergeOfNothingMakesABlankTileOneAndLeavesTheMap) {
    ws->TileMap[1][1] = 7;
    ASSERT_EQ(run([&](Devices& d) {
                  write_tile_numbers(
                      d.files, d.paths,
                      merge_tiles(*ws, d.files, d.paths, read_cut_tiles(d.files, d.paths),
                                  MergeStart::empty)
                          .numbers);
                  build_map(*ws, d.files, d.paths);
              }),
              returned);
    EXPECT_EQ(ws->TileCount, 1);
    for (int k = 1; k <= 64; ++k) EXPECT_EQ(ws->TileBank[1][k], 0);
    EXPECT_EQ(ws->TileMap[1][1], 7);
    // gmap.tmp is one little-endian word holding 1. The map set before the run stays as it was.
    EXPECT_EQ(file("gmap.tmp"), (Bytes{1, 0}));
}

struct SizeCase {
    // These are the header corners. The size is max - min + 1 on each axis.
    int xmin, ymin, xmax, ymax;
    const char* screen_line;  // "" when the picture is taken
    const char* reason;
};

class PcxSizes : public ImportTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PcxSizes, SizesAreExactAndCheckedBeforeAnyScratchFile) {
    const SizeCase& c = GetParam();
    Bytes pcx = pcx_file(tiled_picture(1, 1, {1}), false);
    // Each corner is written as a little-endian 16-bit field at offsets 4, 6, 8 and 10. -1 becomes
    // 0xFF 0xFF.
    for (auto [offset, value] : {std::pair{4, c.xmin}, {6, c.ymin}, {8, c.xmax}, {10, c.ymax}}) {
        pcx[offset] = uint8_t(value & 0xFF);
        pcx[offset + 1] = uint8_t((value >> 8) & 0xFF);
    }
    put_file("PIC.PCX", pcx);
    const int status = import_pcx_file(false);
    // An empty screen line means the picture is taken.
    if (std::string(c.screen_line).empty()) {
        EXPECT_EQ(status, returned);
        return;
    }
    EXPECT_EQ(status, 1);
    // Only the screen line was printed, so the size is refused before anything else is shown or
    // asked.
    EXPECT_EQ(printed, std::string(c.screen_line) + "\n");
    expect_refusal(c.screen_line, c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Corners, PcxSizes,
    ::testing::Values(SizeCase{8, 0, 327, 199, "", ""},  // the size only from the corners
                      SizeCase{0, 0, 319, 195, "oops", "height 196 is not a multiple of 8"},
                      SizeCase{0, 0, 298, 199, "oops", "width 299 is not a multiple of 8"},
                      SizeCase{0, 0, 1031, 7, "picture larger than 1024 x 512",
                               "1032 x 8 is larger than the map's 1024 x 512"},
                      SizeCase{0, 0, 7, 519, "picture larger than 1024 x 512",
                               "8 x 520 is larger than the map's 1024 x 512"},
                      SizeCase{0, 0, 32767, 32767, "picture larger than 1024 x 512",
                               "32768 x 32768 is larger than the map's 1024 x 512"},
                      SizeCase{0, 0, -1, 7, "oops", "width 0 is not a positive size"},
                      SizeCase{16, 0, 7, 7, "oops", "width -8 is not a positive size"},
                      SizeCase{0, 8, 7, -1, "oops", "height -8 is not a positive size"}));

TEST_F(ImportTest, MissingPictureIsRefusedAndNotCreated) {
    EXPECT_EQ(import_pcx_file(false), 1);
    EXPECT_EQ(printed, "oops\n");
    expect_refusal("oops", "not found");
    EXPECT_FALSE(exists("PIC.PCX"));
    // Choice 2 refuses right after the name, before its other questions.
    EXPECT_EQ(import_bmp_file(false, "NODIR/PIC.BMP"), 1);
    EXPECT_EQ(printed, "BMP ? NODIR/PIC.BMP\noops\n");
    expect_refusal("oops", "not found");
    // The refusal must not create the folder named in the path.
    EXPECT_FALSE(exists("NODIR"));
}

TEST_F(ImportTest, PcxMenuChoiceAsksForTheName) {
    put_file("PIC.PCX", pcx_file(sample_picture(), true));
    // Through the menu the name is asked after the "PCX " prompt, and the answer is stored in
    // PictureFileName.
    ASSERT_EQ(import_file("", {.prompt = "PCX ", .own_format = PictureFormat::pcx}, {"PIC.PCX"}),
              returned);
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
    TestPicture picture = sample_picture();
    // A file with only 16 colours leaves entries 16..255 black, so the expected picture is made
    // black there too.
    put_file("PIC.BMP", bmp_file(picture, GetParam().options));
    if (GetParam().options.colours != 0)
        for (size_t i = GetParam().options.colours; i < 256; ++i) picture.colours[i] = {0, 0, 0};
    for (bool seeded : {false, true}) {
        ws = std::make_unique<Workspace>();
        ASSERT_EQ(import_bmp_file(seeded), returned);
        // The height stays 24 for every layout, top-down ones included.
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
    ASSERT_EQ(import_bmp_file(false), returned);
    const std::vector<std::string> labels = {"BMP ", "reload y/n ", "h offset ", "v offset "};
    size_t at = 0;
    for (const auto& label : labels) {
        // Each search starts where the previous label was found, so the labels must appear in this
        // order.
        at = printed.find(label, at);
        ASSERT_NE(at, std::string::npos) << label << " in " << printed;
    }
}

TEST_F(ImportTest, UnsupportedBmpIsRefusedWithItsFieldsBeforeAnyScratchFile) {
    const std::pair<BmpOptions, const char*> cases[] = {
        {{.bit_count = 24}, "BMP bit count 24, compression 0"},
        {{.compression = 1}, "BMP bit count 8, compression 1"},
        {{.header_size = 12}, "BMP header of 12 bytes"},
    };
    for (const auto& [options, fields] : cases) {
        put_file("PIC.BMP", bmp_file(sample_picture(), options));
        EXPECT_EQ(import_bmp_file(true), 1);
        // The name is asked first, then the refusal follows at once.
        EXPECT_EQ(printed, "BMP ? PIC.BMP\nBMP not 8-bit uncompressed\n");
        expect_refusal("BMP not 8-bit uncompressed",
                       std::string(fields) + ": only 8-bit uncompressed BMP is read");
    }
}

TEST_F(ImportTest, BmpHeightNotAMultipleOf8IsOopsOnlyForChoiceFour) {
    TestPicture picture = sample_picture();
    // 20 rows is 2.5 tile rows.
    picture.height = 20;
    picture.pixels.resize(size_t(picture.width) * 20);
    put_file("PIC.BMP", bmp_file(picture));
    // Choice 4 refuses the height outright.
    EXPECT_EQ(import_bmp_file(true), 1);
    EXPECT_EQ(printed, "BMP ? PIC.BMP\noops\n");
    expect_refusal("oops", "height 20 is not a multiple of 8");
    // Choice 2 cuts round(20 / 8 - 1) + 1 = 3 rows, the last half outside, read as 0.
    EXPECT_EQ(import_bmp_file(false), returned);
    EXPECT_EQ(file("gblocks.tmp").size(), 15u * 128);
    // Row 2 starts with id 9, the second distinct tile, so it gets 2. Row 3 is outside the map's 2
    // rows.
    EXPECT_EQ(ws->TileMap[1][2], 2);  // map rows: round(2.5) = 2
    EXPECT_EQ(ws->TileMap[1][3], 0);
}

// Sizes that are no picture: refused by both choices (a negative height is a top-down BMP).
TEST_F(ImportTest, BmpWithoutPixelsIsRefusedByBothChoices) {
    const std::pair<std::pair<int, int>, const char*> cases[] = {
        {{0, 24}, "width 0 is not a positive size"},
        {{-16, 24}, "width -16 is not a positive size"},
        {{40, 0}, "height 0 is not a positive size"},
    };
    for (const auto& [size, reason] : cases) {
        // The width is written at offset 18 and the height at 22, each as four little-endian
        // bytes. -16 becomes 0xFFFFFFF0.
        Bytes bmp = bmp_file(sample_picture());
        for (auto [offset, value] : {std::pair{18, size.first}, {22, size.second}})
            for (int k = 0; k < 4; ++k) bmp[size_t(offset + k)] = uint8_t(uint32_t(value) >> 8 * k);
        put_file("PIC.BMP", bmp);
        for (bool seeded : {false, true}) {
            EXPECT_EQ(import_bmp_file(seeded), 1);
            expect_refusal("oops", reason);
        }
    }
}

TEST_F(ImportTest, BmpPaletteRoundsHalfToEven) {
    TestPicture picture = sample_picture();
    picture.colours[0] = {255, 255, 255};
    picture.colours[1] = {40, 24, 8};
    picture.colours[2] = {48, 80, 16};
    put_file("PIC.BMP", bmp_file(picture));
    ASSERT_EQ(import_bmp_file(true), returned);
    // Palette entries are {0, r, g, b}, each component / 32 rounded half to even. 255 gives 7, 40
    // gives 1, 24 gives 1 (0.75) and 8 gives 0 (0.25).
    EXPECT_EQ(ws->Palette[0], (std::array<Word, 4>{0, 7, 7, 7}));
    EXPECT_EQ(ws->Palette[1], (std::array<Word, 4>{0, 1, 1, 0}));
    // 48 / 32 = 1.5 gives 2, 80 / 32 = 2.5 gives 2, and 16 / 32 = 0.5 gives 0. All three are
    // halves, rounded to even.
    EXPECT_EQ(ws->Palette[2], (std::array<Word, 4>{0, 2, 2, 0}));
    // The display: component / 4, rounded the same way, limited to 63.
    EXPECT_EQ(imported.shown[0].red, 63);
    // 255 / 4 = 63.75 is limited to 63, while 40 / 4, 24 / 4 and 8 / 4 are exact.
    EXPECT_EQ(imported.shown[1].red, 10);
    EXPECT_EQ(imported.shown[1].green, 6);
    EXPECT_EQ(imported.shown[1].blue, 2);
}

TEST_F(ImportTest, ReloadNoKeepsTheEarlierCutAndTakesTheNewColours) {
    put_file("A.BMP", bmp_file(sample_picture()));
    ASSERT_EQ(import_bmp_file(false, "A.BMP"), returned);
    const Bytes earlier_cut = file("gblocks.tmp");
    TestPicture other = tiled_picture(5, 3, std::vector<int>(15, 77));
    other.colours[0] = {255, 0, 0};
    put_file("B.BMP", bmp_file(other));
    ws = std::make_unique<Workspace>();
    // "n" keeps A's cut, so B's tiles are not cut at all.
    ASSERT_EQ(import_file("", bmp_menu(false), {"B.BMP", "n", "0", "0"}), returned);
    EXPECT_EQ(file("gblocks.tmp"), earlier_cut);
    // The count is A's nine distinct tiles, not B's single one.
    EXPECT_EQ(ws->TileCount, 9);
    // B's red 255 becomes 7, so the palette comes from the new picture.
    EXPECT_EQ(ws->Palette[0], (std::array<Word, 4>{0, 7, 0, 0}));
}

TEST_F(ImportTest, OffsetWindowsReadZeroOutsideThePictureAndStayWithinTheMap) {
    put_file("PIC.BMP", bmp_file(sample_picture()));
    // Up and left of the picture: rows and columns outside read 0, never header bytes;
    // the window is bounded by the map's 64 x 128 tiles.
    ASSERT_EQ(import_file("", bmp_menu(false), {"PIC.BMP", "y", "-32768", "-32768"}), returned);
    const Bytes cut = file("gblocks.tmp");
    // The window is clamped to 64 x 128 tiles, each 128 bytes.
    ASSERT_EQ(cut.size(), 64u * 128 * 128);
    EXPECT_EQ(std::count(cut.begin(), cut.end(), 0), std::ptrdiff_t(cut.size()));
    // Every cut tile is blank, so one tile serves them all.
    EXPECT_EQ(ws->TileCount, 1);
    // Down and right: beyond the last row and column reads 0 as well.
    ws = std::make_unique<Workspace>();
    ASSERT_EQ(import_file("", bmp_menu(false), {"PIC.BMP", "y", "36", "20"}), returned);
    const Bytes shifted = file("gblocks.tmp");
    ASSERT_EQ(shifted.size(), 1u * 128);  // last row and column: round(4 / 8 - 1) = 0
    const TestPicture picture = sample_picture();
    for (int k = 0; k < 64; ++k) {
        // Pixel k of the single tile lies at column 36 + k % 8 and row 20 + k / 8. For k = 9 that
        // is (37, 21), inside the picture; for k = 4 it is (40, 20), outside, so it reads 0.
        const int x = 36 + k % 8, y = 20 + k / 8;
        const int expected = x < 40 && y < 24 ? picture.pixels[size_t(y) * 40 + x] : 0;
        EXPECT_EQ(word_at(shifted, 2 * size_t(k)), expected) << k;
    }
}

// The picture with its indices cut to the low `bits` bits and its colours beyond them black,
// so that a PNG of that bit depth holds it all.
TestPicture with_indices_below(TestPicture picture, int bits) {
    // With bits 4 the mask is 15, so every index fits the PNG's depth.
    for (uint8_t& index : picture.pixels) index &= uint8_t((1 << bits) - 1);
    // Entries from 2^bits up are made black, as a file of that depth cannot hold them.
    for (size_t i = size_t(1) << bits; i < 256; ++i) picture.colours[i] = {0, 0, 0};
    return picture;
}

struct FormatCase {
    const char* name;
    int bits;  // the picture's indices fit this many bits
    // This builds the file bytes of the picture in the case's format.
    Bytes (*file)(const TestPicture&);
    bool bmp_path_too;  // recognised by its first bytes, so the BMP path reads it as well
};

class Formats : public ImportTest, public ::testing::WithParamInterface<FormatCase> {};

// Each format gives the same bank, map, palette and display colours as its picture; PNG
// and BMP also through the other format's path.
TEST_P(Formats, GiveThePicturesImport) {
    const FormatCase& c = GetParam();
    const TestPicture picture = with_indices_below(sample_picture(), c.bits);
    // The name has no extension, so the reader must tell the format from the bytes.
    put_file("PIC", c.file(picture));
    auto expect_the_picture = [&] {
        EXPECT_EQ(errors, "");
        expect_output(expected_output(picture));
        EXPECT_EQ(imported.shown[1].red, 2);     // 7 / 4
        EXPECT_EQ(imported.shown[1].green, 63);  // 254 / 4, the half to even, limited
    };
    // The keyword path is the one that reads every format here.
    ASSERT_EQ(import_file("PIC", pcx_keyword(false)), returned) << printed << errors;
    expect_the_picture();
    if (!c.bmp_path_too) return;
    // Choice 4, and choice 2 with its questions.
    for (const std::vector<std::string>& answers :
         {std::vector<std::string>{"PIC"}, {"PIC", "y", "0", "0"}}) {
        ws = std::make_unique<Workspace>();
        // A single answer means choice 4; four answers mean choice 2 with its questions.
        ASSERT_EQ(import_file("", bmp_menu(answers.size() == 1), answers), returned)
            << printed << errors;
        expect_the_picture();
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, Formats,
    ::testing::Values(
        FormatCase{"pcx_raw", 4, [](const TestPicture& p) { return pcx_file(p, false); }, false},
        FormatCase{"pcx_run_length", 4, [](const TestPicture& p) { return pcx_file(p, true); },
                   false},
        FormatCase{"bmp", 4, [](const TestPicture& p) { return bmp_file(p); }, true},
        FormatCase{"png8", 4, [](const TestPicture& p) { return png_file(p); }, true},
        FormatCase{"png4", 4, [](const TestPicture& p) { return png_file(p, {.bit_depth = 4}); },
                   true},
        FormatCase{"png2", 2, [](const TestPicture& p) { return png_file(p, {.bit_depth = 2}); },
                   true},
        FormatCase{
            "png1_interlaced", 1,
            [](const TestPicture& p) { return png_file(p, {.bit_depth = 1, .interlaced = true}); },
            true},
        FormatCase{
            "png4_interlaced", 4,
            [](const TestPicture& p) { return png_file(p, {.bit_depth = 4, .interlaced = true}); },
            true},
        FormatCase{"png8_interlaced", 4,
                   [](const TestPicture& p) { return png_file(p, {.interlaced = true}); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImportTest, PngColoursMissingFromItsPaletteReadZeroAndTransparencyIsIgnored) {
    TestPicture picture = with_indices_below(sample_picture(), 4);
    // The PNG palette stops at 16 entries and carries a transparency chunk.
    put_file("PIC.PNG",
             png_file(picture, {.bit_depth = 4, .palette_entries = 16, .transparency = true}));
    ASSERT_EQ(import_file("PIC.PNG", pcx_keyword(false)), returned) << errors;
    // Entries beyond the file's 16 are expected as 0.
    for (size_t i = 16; i < 256; ++i) picture.colours[i] = {0, 0, 0};
    expect_output(expected_output(picture));
    EXPECT_EQ(imported.shown[16].red, 0);
}

// A PNG whose IHDR says colour_type and bit_depth, with a valid rest.
Bytes png_of_type(int colour_type, int bit_depth) {
    Bytes png = png_file(with_indices_below(sample_picture(), 1), {.bit_depth = 1});
    // The bit depth is byte 24 and the colour type byte 25: 8 signature bytes, 8 of length and
    // type, 8 of width and height.
    png[24] = uint8_t(bit_depth);
    png[25] = uint8_t(colour_type);
    // The IHDR CRC is recomputed, so the refusal is about the colour type and not a bad CRC.
    set_chunk_crc(png, 8);
    return png;
}

TEST_F(ImportTest, PngThatIsNotIndexedIsRefusedWithItsColourType) {
    const std::pair<std::pair<int, int>, const char*> cases[] = {
        {{0, 8}, "0 (grey)"},
        {{0, 16}, "0 (grey)"},
        {{2, 8}, "2 (RGB)"},
        {{4, 8}, "4 (grey with alpha)"},
        {{6, 16}, "6 (RGB with alpha)"},
    };
    for (const auto& [type, name] : cases) {
        put_file("PIC.PNG", png_of_type(type.first, type.second));
        EXPECT_EQ(import_file("PIC.PNG", pcx_keyword(false)), 1);
        expect_refusal("oops", std::string("PNG colour type ") + name +
                                   ": the editor works on palette indices and needs an indexed "
                                   "PNG (colour type 3)");
    }
}

TEST_F(ImportTest, DamagedPngIsRefusedWithLibspngsReason) {
    const Bytes good = png_file(sample_picture());
    // 25 is IHDR's 12 bytes of framing plus 13 of data; 768 is PLTE's 256 entries of three bytes.
    const size_t idat = 8 + 25 + 12 + 768;  // signature, IHDR, PLTE
    auto changed = [&](size_t at, uint8_t value) {
        Bytes png = good;
        png[at] = value;
        return png;
    };
    auto cut = [&](size_t length) { return Bytes(good.begin(), good.begin() + length); };
    Bytes huge_chunk = good;
    // The first byte of the IDAT length field becomes 0x7F.
    huge_chunk[idat] = 0x7F;  // an IDAT length of about 2 GiB
    // Byte 19 is the low byte of the width, and 40 fits in that byte alone, so the width becomes
    // 0.
    Bytes width_0 = changed(19, 0);
    set_chunk_crc(width_0, 8);
    const std::pair<const char*, Bytes> cases[] = {
        {"bad IHDR CRC", changed(29, good[29] ^ 1)},
        {"bad IDAT CRC", changed(good.size() - 13, good[good.size() - 13] ^ 1)},
        {"bad data", changed(idat + 20, good[idat + 20] ^ 0x55)},
        {"no palette", changed(8 + 25 + 4, 'p')},  // PLTE renamed to an unknown chunk
        {"width 0", width_0},
        {"truncated in the header", cut(20)},
        {"truncated in the data", cut(idat + 40)},
        {"no end", cut(good.size() - 12)},
        {"absurd chunk length", huge_chunk},
    };
    for (const auto& [name, png] : cases) {
        SCOPED_TRACE(name);
        put_file("PIC.PNG", png);
        EXPECT_EQ(import_file("PIC.PNG", pcx_keyword(false)), 1);
        EXPECT_EQ(printed, "oops\n");
        // Only the prefix is fixed; the reason inside the parentheses comes from the PNG library.
        EXPECT_TRUE(errors.starts_with("mosaiko: PIC.PNG: damaged PNG (")) << errors;
        expect_untouched_scratch();
    }
}

TEST_F(ImportTest, PngLargerThanTheMapIsRefusedBeforeItsDataIsRead) {
    Bytes png = png_file(sample_picture());
    // Only the signature and IHDR remain, so reading any pixel data would fail with a damaged-PNG
    // error rather than this refusal.
    png.resize(8 + 25);                                  // no data at all: only the header is read
    png[16] = 0x7F, png[17] = png[18] = png[19] = 0xF8;  // 2147023096 wide
    set_chunk_crc(png, 8);
    put_file("PIC.PNG", png);
    EXPECT_EQ(import_file("PIC.PNG", pcx_keyword(false)), 1);
    expect_refusal("picture larger than 1024 x 512",
                   "2147023096 x 24 is larger than the map's 1024 x 512");
}

TEST_F(ImportTest, PixelsBeyondTheFourBanksAreImportedWithAWarning) {
    const TestPicture picture = sample_picture();
    const auto high = std::count_if(picture.pixels.begin(), picture.pixels.end(),
                                    [](uint8_t index) { return index >= 64; });
    // The check is meaningful only if the sample really has such pixels.
    ASSERT_GT(high, 0);
    put_file("PIC.PCX", pcx_file(picture, true));
    ASSERT_EQ(import_pcx_file(false), returned);
    EXPECT_EQ(errors, "mosaiko: PIC.PCX: " + std::to_string(high) +
                          " pixels use palette entries 64..255; only entries 0..63 (four banks "
                          "of 16) are shown and exported\n");
    // The count is kept in the result as well as in the warning text.
    EXPECT_EQ(imported.high_pixels, high);
    expect_output(expected_output(picture));
    // "reload n" cuts nothing, so nothing of the picture is imported to warn about.
    put_file("PIC.BMP", bmp_file(picture));
    // "n" keeps the earlier cut, so nothing of this picture is imported.
    EXPECT_EQ(import_file("", bmp_menu(false), {"PIC.BMP", "n", "0", "0"}), returned);
    EXPECT_EQ(errors, "");
}

// Where a person watches, the refusal stays on the screen with its reason under the screen
// line and "refused" in the title until a key; a batch run, whose console is the terminal,
// and a key script show only the screen line and never wait.
TEST_F(ImportTest, RefusalShowsItsReasonAndWaitsForAKeyOnlyWhereAPersonWatches) {
    const std::string reason = "mosaiko: PIC.PCX: not found";
    // The cases are watched with batch 0, watched with batch 6, and unwatched with batch 0.
    for (auto [watched, batch] : {std::pair{true, Word(0)}, {true, Word(6)}, {false, Word(0)}}) {
        SCOPED_TRACE(testing::Message() << "watched " << watched << " batch " << batch);
        interactive_console = watched;
        ws->BatchMode = batch;
        EXPECT_EQ(import_pcx_file(false), 1);
        EXPECT_EQ(printed, "oops\n");
        EXPECT_EQ(errors, reason + "\n");
        // The reason is shown, and a key awaited, only when a person watches and the batch value
        // is 0.
        const bool shown = watched && batch == 0;
        EXPECT_EQ(reports, shown ? reason : "");
        EXPECT_EQ(title, shown ? "mosaiko - PIC.PCX - refused" : "");
        EXPECT_EQ(key_waits, shown ? 1 : 0);
    }
}

}  // namespace
