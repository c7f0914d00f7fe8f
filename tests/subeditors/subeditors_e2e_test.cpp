// The sub-editors in the built editor: a picture of 8 x 4 distinct tiles imported with
// LOAD6, a headless key script that enters a sub-editor through the main loop, and the
// slot and working files and the screen it leaves, checked byte for byte.
#include <gtest/gtest.h>

#include "picture_files.h"
#include "test_support.h"

namespace {

constexpr int width = 64, height = 32;

// Picture pixel (x, y): tile t = 8 (y / 8) + x / 8 lies in bank (t + 1) mod 4, and its
// pattern is shifted by t / 4, so that all 32 tiles differ.
int picture_value(int x, int y) {
    const int tile = 8 * (y / 8) + x / 8;
    return 16 * ((tile + 1) % 4) + (x % 8 + 3 * (y % 8) + tile / 4) % 16;
}

// Sheet index of sheet pixel (sx, sy).
int index_of(int sx, int sy) {
    return 256 * (2 * (sy / 16) + sx / 16) + 16 * (sy % 16) + sx % 16 + 1;
}

std::vector<int> words_of(const Bytes& bytes) {
    std::vector<int> words;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) words.push_back(word_at(bytes, i));
    return words;
}

class SubEditorRun : public testing::Test {
protected:
    SubEditorRun() {
        TestPicture picture;
        picture.width = width;
        picture.height = height;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) picture.pixels.push_back(uint8_t(picture_value(x, y)));
        for (int i = 0; i < 256; ++i) picture.colours[i] = {uint8_t(4 * i), uint8_t(255 - i), 128};
        write_bytes(dir / "PIC.PCX", pcx_file(picture, false));
    }

    // Runs the editor on the picture with the key script; the screen is kept as screen.png.
    void run_keys(const std::string& keys) {
        write_text(dir / "keys.txt", keys);
        const RunResult result =
            run_in(dir.path(), MOSAIKO_BIN, {"LOAD6PIC.PCX"},
                   {{"MOSAIKO_KEYS", "keys.txt"}, {"MOSAIKO_SCREEN", "screen.png"}});
        ASSERT_EQ(result.status, 0) << result.err;
        screen = read_screen_png(dir / "screen.png");
    }
    Bytes file(const std::string& name) const { return read_bytes(dir / name); }

    TempDir dir;
    ScreenShot screen;
};

}  // namespace

TEST_F(SubEditorRun, SheetFromTheScreenIsEditedSavedAndExported) {
    // Sprites mode, "6" grabs the 32 x 32 square at the frame (0, 0); the cursor starts at
    // column 1 of quarter 0; "=" raises the value there; "z" saves slot 1; "Z" exports
    // slot 2 and leaves with the editor still on the screen.
    ASSERT_NO_FATAL_FAILURE(run_keys("s6{Down}=z1Z2"));
    std::vector<int> sheet(1025);
    for (int sy = 0; sy < 32; ++sy)
        for (int sx = 0; sx < 32; ++sx) sheet[index_of(sx, sy)] = picture_value(sx, sy) & 15;
    const int bank = picture_value(0, 0) / 16;
    sheet[17] = std::min(sheet[17] + 1, 15);
    EXPECT_EQ(words_of(file("spr.g1")), std::vector<int>(sheet.begin() + 1, sheet.end()));

    Bytes packed;
    for (int tile = 0; tile < 16; ++tile)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; x += 2) {
                const int sx = 8 * (tile % 4) + x, sy = 8 * (tile / 4) + y;
                packed.push_back(
                    uint8_t(sheet[index_of(sx + 1, sy)] << 4 | sheet[index_of(sx, sy)]));
            }
    EXPECT_EQ(file("gbablk32.t2"), packed);

    for (int r = 0; r < 16; ++r)
        for (int c = 1; c <= 16; ++c)
            ASSERT_EQ(screen.at(10 * c + 4, 8 * r + 32), sheet[16 * r + c] + 16 * bank)
                << c << "," << r;
    for (int sy = 0; sy < 32; ++sy)
        for (int sx = 0; sx < 32; ++sx)
            ASSERT_EQ(screen.at(221 + sx, 64 + sy), sheet[index_of(sx, sy)] + 16 * bank);
    EXPECT_EQ(screen.at(9, 28), 202);
    EXPECT_EQ(screen.at(253, 96), 202);
    EXPECT_EQ(screen.at(10, 37), 202);  // the cursor outline at column 1, row 1
    EXPECT_EQ(screen.at(19, 44), 202);
}

TEST_F(SubEditorRun, QuarterSavedOverASheetKeepsTheOtherQuartersAndExportsPlanes) {
    Bytes old;
    for (int i = 1; i <= 1024; ++i) put_word(old, i * 7 % 16);
    write_bytes(dir / "spr.g1", old);
    // Load slot 1; sixteen Rights cross from quarter 0 into column 1 of quarter 1; "="
    // there; "s" saves that quarter over slot 1; "6" exports its planes to slot 3.
    std::string keys = "sd1";
    for (int i = 0; i < 16; ++i) keys += "{Right}";
    ASSERT_NO_FATAL_FAILURE(run_keys(keys + "=s163"));

    std::vector<int> quarter(257);
    for (int i = 1; i <= 256; ++i) quarter[i] = (256 + i) * 7 % 16;
    quarter[1] = std::min(quarter[1] + 1, 15);
    const Bytes saved = file("spr.g1");
    ASSERT_EQ(saved.size(), 2048u);
    for (int i = 1; i <= 256; ++i) ASSERT_EQ(word_at(saved, 2 * (i - 1)), quarter[i]) << i;
    EXPECT_EQ(Bytes(saved.begin() + 512, saved.end()), Bytes(old.begin() + 512, old.end()));

    Bytes planes;
    for (int p = 0; p < 4; ++p)
        for (int r = 0; r < 16; ++r) {
            int word = 0;  // column 1 in bit 15
            for (int c = 1; c <= 16; ++c) word |= (quarter[16 * r + c] >> p & 1) << (16 - c);
            put_word(planes, word);
        }
    EXPECT_EQ(file("spr.t3"), planes);
}

TEST_F(SubEditorRun, PickedValueTravelsBetweenMapModeAndThePainter) {
    // Map "g" on map cell (2, 1) picks tile 2; "e" paints tile 1: "h" puts 2 into its
    // pixel 1, "-" lowers pixel 9, "g" picks pixel 2; "q" gives the cursor (0, 0) back;
    // Map "h" below it puts the picked pixel value down as a tile number; "4" and "5" save.
    ASSERT_NO_FATAL_FAILURE(run_keys("{Right}g{Left}eh{Down}-{Up}{Right}gq{Down}h45"));
    const Bytes blocks = file("blocks.g");
    ASSERT_EQ(blocks.size(), 32u * 128);
    EXPECT_EQ(word_at(blocks, 0), 2);
    const int bank = picture_value(0, 0) / 16;
    const int below = picture_value(0, 1) - 1;
    EXPECT_EQ(word_at(blocks, 2 * 8), (below & 15) == 15 ? 16 * bank : below);
    const Bytes map = file("map.g");
    EXPECT_EQ(word_at(map, 256 * 1 + 0), picture_value(1, 0));  // map cell (1, 2)
    EXPECT_EQ(word_at(map, 0), 1);
}

TEST_F(SubEditorRun, PainterShowsTheTileOverTheView) {
    ASSERT_NO_FATAL_FAILURE(run_keys("{Right}e{Right}{Down}"));
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            ASSERT_EQ(screen.at(64 + 8 * c + 3, 64 + 8 * r + 3), picture_value(8 + c, r))
                << c << "," << r;
    EXPECT_EQ(screen.at(63, 63), 202);
    EXPECT_EQ(screen.at(72, 72), 202);                    // cursor at (1, 1)
    EXPECT_EQ(screen.at(40, 20), picture_value(40, 11));  // the view around it stays
}

TEST_F(SubEditorRun, MaskIsLoadedEditedAndSavedWithColumnOneInBitZero) {
    Bytes mask;
    put_word(mask, 0x0001);
    put_word(mask, 0x8000);
    write_bytes(dir / "mask.g1", mask);
    // Walk mode, "e": slot 1; the Walk cursor's column 0 becomes column 1; Right and "-"
    // set column 2 of row 0; "s" saves slot 2.
    ASSERT_NO_FATAL_FAILURE(run_keys("we1{Right}-s2"));
    Bytes want;
    put_word(want, 0x0003);
    put_word(want, 0x8000);
    want.resize(32, 0);
    EXPECT_EQ(file("mask.g2"), want);
    for (int c = 1; c <= 16; ++c) {
        EXPECT_EQ(screen.at(10 * c + 4, 32), c <= 2 ? 201 : 0) << c;
        EXPECT_EQ(screen.at(10 * c + 4, 40), c == 16 ? 201 : 0) << c;
    }
    EXPECT_EQ(screen.at(20, 29), 202);  // cursor at column 2, row 0
    EXPECT_EQ(screen.at(170, 157), 202);
}
