// The slot files byte for byte: spr.g in both forms, spr.t, gbablk32.t and mask.g; the
// in-place rule that keeps an older, longer file's tail; a failed save that keeps the old file.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "editor/io/mask_file.h"
#include "editor/io/sprite_files.h"
#include "editor_fixture.h"
#include "platform/channels.h"
#include "platform/failure.h"

namespace {

using SlotFiles = EditorTest;

}  // namespace

TEST_F(SlotFiles, SheetFormHoldsEveryValueUnchangedInIndexOrder) {
    SheetValues sheet{};
    for (int i = 1; i <= 1024; ++i) sheet[i] = static_cast<Word>(i % 16);
    sheet[300] = 37;  // a pasted value above 15 stays
    sheet[1024] = -5;
    save_sheet(files, paths, '1', sheet);
    const Bytes bytes = file("spr.g1");
    ASSERT_EQ(bytes.size(), 2048u);
    for (int i = 1; i <= 1024; ++i) ASSERT_EQ(word_at(bytes, 2 * (i - 1)), sheet[i]) << i;
}

TEST_F(SlotFiles, QuarterSavedOverASheetKeepsTheOtherQuarters) {
    put_file("spr.g7", Bytes(2048, 0xAB));
    QuarterValues quarter{};
    for (int i = 1; i <= 256; ++i) quarter[i] = static_cast<Word>(i);
    save_quarter(files, paths, '7', quarter);
    const Bytes bytes = file("spr.g7");
    ASSERT_EQ(bytes.size(), 2048u);
    for (int i = 1; i <= 256; ++i) ASSERT_EQ(word_at(bytes, 2 * (i - 1)), i);
    for (size_t k = 512; k < 2048; ++k) ASSERT_EQ(bytes[k], 0xAB) << k;

    SheetValues sheet{};
    load_sheet(files, paths, '7', sheet);
    EXPECT_EQ(sheet[256], 256);
    EXPECT_EQ(sheet[257], static_cast<Word>(0xABAB));
}

TEST_F(SlotFiles, LoadingAQuarterFormOrAMissingFileGivesZerosForTheRest) {
    Bytes quarter;
    for (int i = 1; i <= 256; ++i) put_word(quarter, i % 16);
    put_file("spr.ga", quarter);
    SheetValues sheet;
    sheet.fill(99);
    load_sheet(files, paths, 'a', sheet);
    for (int i = 1; i <= 256; ++i) ASSERT_EQ(sheet[i], i % 16);
    for (int i = 257; i <= 1024; ++i) ASSERT_EQ(sheet[i], 0);

    sheet.fill(99);
    load_sheet(files, paths, 'g', sheet);
    for (int i = 1; i <= 1024; ++i) ASSERT_EQ(sheet[i], 0);
    EXPECT_TRUE(exists("spr.gg"));  // opening creates the missing file, as every open does
}

TEST_F(SlotFiles, PlanarExportPutsColumnOneInBitFifteenOfEachPlaneWord) {
    QuarterValues quarter{};
    quarter[16 * 0 + 1] = 1;     // row 0, column 1, plane 0
    quarter[16 * 2 + 16] = 8;    // row 2, column 16, plane 3
    quarter[16 * 5 + 9] = 0x35;  // row 5, column 9: only bits 0..3 (5) count
    export_quarter_planar(files, paths, '3', quarter);
    Bytes want(128, 0);
    want[32 * 0 + 2 * 0 + 1] = 0x80;  // columns 1..8 are the second byte
    want[32 * 3 + 2 * 2] = 0x01;
    want[32 * 0 + 2 * 5] = 0x80;
    want[32 * 2 + 2 * 5] = 0x80;
    EXPECT_EQ(file("spr.t3"), want);
}

TEST_F(SlotFiles, PackedExportHoldsSixteenTilesLeftPixelLow) {
    SheetValues sheet{};
    sheet[1] = 1;  // quarter 0, row 0, columns 1 and 2
    sheet[2] = 2;
    sheet[768 + 16 * 8 + 9] = 0x35;   // quarter 3, row 8, column 9: sheet pixel (24, 24)
    sheet[256 + 16 * 15 + 16] = 0xF;  // quarter 1, row 15, column 16: sheet pixel (31, 15)
    export_sheet_packed(files, paths, 'c', sheet);
    Bytes want(512, 0);
    want[0] = 0x21;
    want[32 * 15 + 0] = 0x05;         // tile 15 covers pixels 24..31 x 24..31
    want[32 * 7 + 4 * 7 + 3] = 0xF0;  // tile 7 row 7, the right pixel of byte 3
    EXPECT_EQ(file("gbablk32.tc"), want);
}

TEST_F(SlotFiles, MaskColumnOneIsBitZero) {
    QuarterValues grid{};
    grid[16 * 0 + 1] = 1;
    grid[16 * 1 + 16] = 1;
    for (int c = 1; c <= 16; ++c) grid[16 * 15 + c] = 1;
    save_mask(files, paths, '5', grid);
    std::vector<int> rows(16, 0);
    rows[0] = 1;
    rows[1] = 0x8000;
    rows[15] = 0xFFFF;
    EXPECT_EQ(file("mask.g5"), words(rows));

    QuarterValues loaded{};
    load_mask(files, paths, '5', loaded);
    EXPECT_EQ(loaded, grid);
}

TEST_F(SlotFiles, MaskLoadTurnsAllBitsOnForMinusOneAndOffPastTheEnd) {
    put_file("mask.g2", words({-1, 0x0102}));
    QuarterValues grid;
    grid.fill(1);
    load_mask(files, paths, '2', grid);
    for (int c = 1; c <= 16; ++c) {
        EXPECT_EQ(grid[c], 1);
        EXPECT_EQ(grid[16 + c], c == 2 || c == 9 ? 1 : 0) << c;
        for (int r = 2; r < 16; ++r) ASSERT_EQ(grid[16 * r + c], 0);
    }
}

TEST_F(SlotFiles, MaskSaveKeepsALongerFilesTail) {
    put_file("mask.g9", Bytes(40, 0x11));
    QuarterValues grid{};
    save_mask(files, paths, '9', grid);
    Bytes want(32, 0);
    want.resize(40, 0x11);
    EXPECT_EQ(file("mask.g9"), want);
}

TEST_F(SlotFiles, FailedSaveLeavesThePreviousFileWhole) {
    put_file("spr.g4", Bytes(2048, 0xAB));
    GTEST_FLAG_SET(death_test_style, "fast");  // the child must share this folder
    auto save_beyond_the_limit = [this] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{1000, 1000};  // a file may not grow past 1000 bytes: the disk is full
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(10);
        Channels files;
        try {
            save_sheet(files, paths, '4', SheetValues{});
        } catch (const Failure& failure) {
            std::_Exit(failure.message == "Disk full" ? 0 : 11);
        }
        std::_Exit(12);
    };
    EXPECT_EXIT(save_beyond_the_limit(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(file("spr.g4"), Bytes(2048, 0xAB));
}
