// Tile export blocks.t and map exports map.t and rawmap.t.
#include "editor/io/map_export.h"
#include "editor/io/tile_export.h"
#include "io_fixture.h"

namespace {

// run executes an export against the fixture's devices and is compared with returned for a normal
// end; export_map_rows passes the number of 2 x 2 block rows to write.
class ExportTest : public IoTest {
protected:
    int export_map_rows(int rows) {
        return run([&](Devices& d) { export_map(*ws, d.files, d.paths, rows); });
    }
    // map.t of an all-blank map: the block numbers, then block 0.
    static Bytes blank_map_t(int rows) {
        // One block-number byte per block, 32 per block row, all 0, then block 0's four cell
        // words; 32 rows give 1024 + 8 bytes.
        Bytes b(size_t(32 * rows), 0);
        for (int k = 0; k < 4; ++k) put_word(b, 0x0100);
        return b;
    }
};

TEST_F(ExportTest, TileRowsBecomeInterleavedPlaneBytes) {
    ws->TileCount = 2;
    // TileBank entries run 1 + 8 x row + column; the output has 32 bytes per tile, planes 0 and 1
    // of row r at 2r and 2r + 1, planes 2 and 3 sixteen bytes further. Colour 15 at column 0 sets
    // bit 7 in all four planes, and colour 1 at column 7 adds bit 0 to plane 0, hence 0x81.
    const int row0[8] = {15, 0, 0, 0, 0, 0, 0, 1};
    for (int c = 0; c < 8; ++c) ws->TileBank[1][c + 1] = Word(row0[c]);
    ws->TileBank[2][8 * 7 + 1] = 37;  // bank 2, colour 5, at row 7, column 0
    // The longer old file must be replaced, not overwritten in place: only 64 bytes remain.
    put_file("blocks.t", Bytes(1000, 0x55));
    ASSERT_EQ(run([&](Devices& d) { export_tiles(*ws, d.files, d.paths); }), returned);
    Bytes expected(64, 0);
    expected[0] = 0x81, expected[1] = 0x80, expected[16] = 0x80, expected[17] = 0x80;
    expected[32 + 14] = 0x80, expected[32 + 16 + 14] = 0x80;  // planes 0 and 2 of row 7
    EXPECT_EQ(file("blocks.t"), expected);
}

TEST_F(ExportTest, NoTilesGiveAnEmptyBlocksT) {
    put_file("blocks.t", Bytes(64, 1));
    ASSERT_EQ(run([&](Devices& d) { export_tiles(*ws, d.files, d.paths); }), returned);
    EXPECT_EQ(file("blocks.t").size(), 0u);
}

TEST_F(ExportTest, BlankMapGivesOnlyTheEmptyBlock) {
    put_file("map.t", Bytes(5000, 0x55));
    // Both heights cut the 5000-byte old file to the blank layout, 520 and 1032 bytes.
    for (int rows : {32, 16}) {
        ASSERT_EQ(export_map_rows(rows), returned);
        EXPECT_EQ(file("map.t"), blank_map_t(rows)) << rows;
    }
}

TEST_F(ExportTest, BlockCellsCarryCharacterAndBankOfPixelOne) {
    ws->TileBank[1][1] = 0x25;
    ws->TileMap[1][1] = 1;
    ASSERT_EQ(export_map_rows(32), returned);
    Bytes expected = blank_map_t(32);
    expected[0] = 1;
    for (int word : {0x5200, 0x0100, 0x0100, 0x0100}) put_word(expected, word);
    EXPECT_EQ(file("map.t"), expected);
}

TEST_F(ExportTest, BlocksAreNumberedInReadingOrderAndOnlyTheExportedAreaCounts) {
    ws->TileBank[2][1] = 0x10;  // tiles 1 and 2 differ only in their bank
    ws->TileMap[4][1] = 1;      // block (1, 0)
    ws->TileMap[1][3] = 2;      // block (0, 1)
    ws->TileMap[4][33] = 1;     // block (1, 16): the same block as (1, 0)
    ws->TileMap[65][1] = 2;     // column 65 is never exported
    // Block (0, 0) thus holds tile 0 in every cell and stays blank block 0, so only blocks 0, 1
    // and 2 exist, hence 1024 + 8 x 3; block (x, y) covers TileMap columns 2x + 1 to 2x + 2 and
    // rows 2y + 1 to 2y + 2.
    ws->TileMap[2][2] = 1000;   // no such tile: exported as tile 0
    ASSERT_EQ(export_map_rows(32), returned);
    const Bytes full = file("map.t");
    ASSERT_EQ(full.size(), 1024u + 8 * 3);
    // Block numbers are one byte per block, row by row: block (1, 0) is byte 1, (0, 1) byte 32 and
    // (1, 16) byte 32 x 16 + 1.
    EXPECT_EQ(full[1], 1);
    EXPECT_EQ(full[32], 2);
    EXPECT_EQ(full[32 * 16 + 1], 1);
    // Block k's four words start at 1024 + 8k, and the second of them is the top-right cell.
    EXPECT_EQ(word_at(full, 1024 + 8 + 2), 512 + 4096 * 3);  // block 1: top-right tile 1
    EXPECT_EQ(word_at(full, 1024 + 16), 513 + 4096 * 4);     // block 2: top-left tile 2
    ASSERT_EQ(export_map_rows(16), returned);
    EXPECT_EQ(file("map.t").size(), 512u + 8 * 3);  // row 33 is outside the 16 block rows
}

TEST_F(ExportTest, A256thDistinctBlockFailsAndKeepsTheOldMapT) {
    // Tiles 1 to 256 as top-left cells of the first 8 block rows make 256 distinct blocks beside
    // blank block 0, one more than a one-byte block number can address.
    for (int b = 0; b < 256; ++b) ws->TileMap[2 * (b % 32) + 1][2 * (b / 32) + 1] = Word(b + 1);
    const Bytes old = blank_map_t(32);
    put_file("map.t", old);
    try {
        export_map_rows(32);
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.message, "Illegal function call");
    }
    files.abandon_all();
    EXPECT_EQ(file("map.t"), old);
    ws->TileMap[1][1] = 0;  // 255 distinct blocks fit
    ASSERT_EQ(export_map_rows(32), returned);
    // Block 0 and 255 others give 256 block entries, the most that one-byte numbers address.
    EXPECT_EQ(file("map.t").size(), 1024u + 8 * 256);
}

TEST_F(ExportTest, RawMapWordsAndLength) {
    ws->TileBank[1][1] = 0x25;
    ws->TileMap[2][1] = 1;
    ws->TileMap[65][1] = 1;  // outside the 64 x 64 area
    put_file("rawmap.t", Bytes(9000, 0x55));
    ASSERT_EQ(run([&](Devices& d) { export_raw_map(*ws, d.files, d.paths); }), returned);
    const Bytes raw = file("rawmap.t");
    // rawmap.t holds one word per cell of the 64 x 64 map, row by row: byte 2 is the second cell
    // of row 1 and byte 128 the first cell of row 2.
    ASSERT_EQ(raw.size(), 8192u);
    EXPECT_EQ(word_at(raw, 0), 0x00FF);
    EXPECT_EQ(word_at(raw, 2), 0x2100);
    EXPECT_EQ(word_at(raw, 2 * 64), 0x00FF);
}

}  // namespace
