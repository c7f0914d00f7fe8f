/*
 * Checks the region commands and the PCX snapshot on a 64 by 64 map where cell (x, y) holds x +
 * 64y: "v" and "b" set the corners and save mosaiko.tmp, "n" pastes that file at the cursor, and
 * "c" writes the whole map as g.pcx.
 */
#include "editor/io/pcx_snapshot.h"
#include "editor_fixture.h"

namespace {

class RegionTest : public EditorTest {
protected:
    RegionTest() {
        for (int x = 1; x <= 64; ++x)
            for (int y = 1; y <= 64; ++y) ws.TileMap[x][y] = static_cast<Word>(x + 64 * y);
    }
    // The cursor on map cell (column, row), with the view where it must be.
    void cursor_on(int column, int row) {
        // The view starts at most at column 33 and row 45; column 63, for example, gives view 33
        // and cursor 30.
        ws.MapView = {static_cast<Word>(std::min(column, 33)),
                      static_cast<Word>(std::min(row, 45))};
        ws.MapCursor = {static_cast<Word>(column - ws.MapView.column),
                        static_cast<Word>(row - ws.MapView.row)};
    }
    void key_at(int column, int row, const std::string& key) {
        cursor_on(column, row);
        pass(key);
    }
};

TEST_F(RegionTest, SavedRegionHoldsCornersThenRows) {
    key_at(10, 5, "v");
    key_at(12, 6, "b");
    const Bytes region = file("mosaiko.tmp");
    ASSERT_EQ(region.size(), 20u);
    // Four corner words come first, then the 3 × 2 cells row by row: row 5 adds 320 and row 6 adds
    // 384.
    const int expected[] = {10,       5,        12,       6,        10 + 320,
                            11 + 320, 12 + 320, 10 + 384, 11 + 384, 12 + 384};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(word_at(region, 2 * i), expected[i]) << i;
}

TEST_F(RegionTest, RegionIsNotSavedWithoutAFirstCornerOrWithCornersReversed) {
    key_at(9, 6, "b");  // no "v" yet: the first corner (0, 0) is outside the map
    EXPECT_FALSE(exists("mosaiko.tmp"));
    key_at(10, 5, "v");
    key_at(9, 6, "b");
    EXPECT_FALSE(exists("mosaiko.tmp"));
    EXPECT_EQ(ws.RegionCorners.second.column, 9);
    EXPECT_EQ(ws.RegionCorners.second.row, 6);
}

TEST_F(RegionTest, PasteLandsOnTheCursorAndDropsCellsBeyondTheMap) {
    key_at(1, 1, "v");
    key_at(3, 2, "b");
    // At (63, 64) only two cells of the region's first row fall inside the map, and the rest is
    // dropped.
    key_at(63, 64, "n");
    EXPECT_EQ(ws.TileMap[63][64], 1 + 64);
    EXPECT_EQ(ws.TileMap[64][64], 2 + 64);
    EXPECT_EQ(ws.TileMap[65][64], 0);
    EXPECT_EQ(ws.TileMap[63][63], 63 + 64 * 63);

    key_at(20, 20, "n");  // a second paste in the middle of the map: 3 x 2 cells
    EXPECT_EQ(ws.TileMap[22][21], 3 + 128);
    EXPECT_EQ(ws.TileMap[23][21], 23 + 64 * 21);
}

TEST_F(RegionTest, PasteTakesARegionFromColumnAndRowZero) {
    Bytes region;  // a "b" before any "v" in an earlier editor: corners (0, 0) and (1, 1)
    // Width and height come from the corners, giving 2 × 2 cells with the last one 9, placed from
    // the cursor.
    for (int w : {0, 0, 1, 1, 0, 0, 0, 9}) put_word(region, w);
    put_file("mosaiko.tmp", region);
    key_at(5, 6, "n");
    EXPECT_EQ(ws.TileMap[5][6], 0);
    EXPECT_EQ(ws.TileMap[6][7], 9);
    EXPECT_EQ(ws.TileMap[7][7], 7 + 64 * 7);
    EXPECT_EQ(ws.RegionCorners.first.column, 0);
}

TEST_F(RegionTest, PasteFromAFileWithoutARegionChangesNothing) {
    const auto before = ws.TileMap;
    key_at(5, 5, "n");  // missing file
    EXPECT_EQ(ws.TileMap, before);
    Bytes region;
    // A header that promises more cells than follow, or corners far outside the map, pastes
    // nothing, just as a missing file does.
    for (int w : {1, 1, 64, 64, 7}) put_word(region, w);  // header promises 4096 cells
    put_file("mosaiko.tmp", region);
    key_at(5, 5, "n");
    Bytes wild;
    for (int w : {-32768, -32768, 32767, 32767}) put_word(wild, w);
    put_file("mosaiko.tmp", wild);
    key_at(5, 5, "n");
    EXPECT_EQ(ws.TileMap, before);
}

using SnapshotTest = EditorTest;

TEST_F(SnapshotTest, LayoutPixelsAndPalette) {
    fill_tile(ws, 3, [](int k) { return k - 1; });
    ws.TileMap[64][64] = 3;
    ws.TileMap[65][1] = 3;   // beyond the reachable map: never in the picture
    ws.TileMap[1][1] = 700;  // names no tile: shown blank
    ws.Palette[5] = {0, 7, 0, 3};
    // The longer file already there is replaced whole: 128 header bytes, 512 × 512 pixels, a
    // marker byte and 768 palette bytes make 263041.
    put_file("g.pcx", Bytes(300000, 0xEE));
    pass("c");
    const Bytes pcx = file("g.pcx");
    ASSERT_EQ(pcx.size(), 263041u);
    // Manufacturer 10, version 5, no encoding, 8 bits, a window of 0..511 both ways and 100 dpi;
    // after these come one plane of 512 bytes a line.
    const Bytes header_start{10, 5, 0, 8, 0, 0, 0, 0, 0xFF, 1, 0xFF, 1, 100, 0, 100, 0};
    EXPECT_TRUE(std::equal(header_start.begin(), header_start.end(), pcx.begin()));
    EXPECT_EQ(pcx[65], 1);
    EXPECT_EQ(word_at(pcx, 66), 512);
    EXPECT_EQ(word_at(pcx, 68), 1);
    EXPECT_EQ(pcx[127], 0);
    EXPECT_EQ(pcx[128 + 512 * 511 + 511], 63);  // pixel 64 of the tile in cell (64, 64)
    // Cell (64, 64) covers x and y 504..511, and its first pixel is tile pixel 1, value 0.
    EXPECT_EQ(pcx[128 + 512 * 504 + 504], 0);
    EXPECT_EQ(pcx[128 + 512 * 0 + 0], 0);
    // The marker follows the pixels, then three bytes an entry, so entry 5 starts at 262288 with
    // each component times 32: 224, 0, 96.
    EXPECT_EQ(pcx[262272], 12);
    EXPECT_EQ(pcx[262288], 224);
    EXPECT_EQ(pcx[262289], 0);
    EXPECT_EQ(pcx[262290], 96);
    // The first cell row, cell (1, 1) included, is all zero.
    EXPECT_FALSE(std::any_of(pcx.begin() + 128, pcx.begin() + 128 + 512 * 8,
                             [](uint8_t b) { return b != 0; }));
}

}  // namespace
