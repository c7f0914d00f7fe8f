// The working set: load, the three saves, and their round trip.
#include "editor/io/working_files.h"

#include "io_fixture.h"

namespace {

class WorkingFilesTest : public IoTest {
protected:
    // ask_names makes the load prompt for the three file names, read from answers.
    int load(bool ask_names, const std::vector<std::string>& answers = {}) {
        return run([&](Devices& d) { load_working_set(*ws, d, ask_names); }, answers);
    }
    // The three saves, each writing its fixed name through the fixture's paths.
    int save_all() {
        return run([&](Devices& d) {
            save_map(*ws, d.files, d.paths);
            save_tiles(*ws, d.files, d.paths);
            save_palette(*ws, d.files, d.paths);
        });
    }
};

// Tile words are pushed past the 16-bit range and map values start at -50, so the round trip
// covers wrapped and negative words. The sizes: 128 * 64 * 2 for the map, 128 per tile, and 64
// palette words.
TEST_F(WorkingFilesTest, SaveThenLoadGivesBackTheWorkspace) {
    ws->TileCount = 300;
    for (int n = 1; n <= 300; ++n)
        for (int k = 1; k <= 64; ++k) ws->TileBank[n][k] = Word(n * 64 + k - 40000);
    for (int x = 1; x <= 128; ++x)
        for (int y = 1; y <= 64; ++y) ws->TileMap[x][y] = Word(x * y % 600 - 50);
    for (int i = 0; i < 64; ++i) ws->Palette[i] = {0, Word(i % 8), Word(i / 8), Word((i * 3) % 8)};
    const Workspace saved = *ws;
    ASSERT_EQ(save_all(), returned);
    EXPECT_EQ(file("map.g").size(), 16384u);
    EXPECT_EQ(file("blocks.g").size(), 300u * 128);
    EXPECT_EQ(file("pal.g").size(), 128u);
    ws = std::make_unique<Workspace>();
    ASSERT_EQ(load(false), returned);
    EXPECT_EQ(ws->TileCount, 300);
    EXPECT_EQ(ws->TileBank, saved.TileBank);
    EXPECT_EQ(ws->TileMap, saved.TileMap);
    EXPECT_EQ(ws->Palette, saved.Palette);
}

// Larger old files must be cut to the new length: two zero tiles make exactly 256 bytes.
TEST_F(WorkingFilesTest, SavesReplaceLongerFilesWhole) {
    put_file("blocks.g", Bytes(10 * 128, 0x55));
    put_file("map.g", Bytes(20000, 0x55));
    put_file("pal.g", Bytes(300, 0x55));
    ws->TileCount = 2;
    ASSERT_EQ(save_all(), returned);
    EXPECT_EQ(file("blocks.g"), Bytes(256, 0));  // no stale tiles behind the new end
    EXPECT_EQ(file("map.g"), Bytes(16384, 0));
    EXPECT_EQ(file("pal.g"), Bytes(128, 0));
}

// {0, 7, 0, 5} is stored as 7*8 + 5 = 61. The second word sets bits 9 to 15 and still loads as the
// same colour, and the 4-byte file leaves entries from 2 on as 0.
TEST_F(WorkingFilesTest, PaletteWordsKeepNineBits) {
    ws->Palette[0] = {0, 7, 0, 5};
    ASSERT_EQ(save_all(), returned);
    EXPECT_EQ(word_at(file("pal.g"), 0), 61);
    Bytes pal;
    put_word(pal, 61);
    put_word(pal, 0xFE00 | 61);  // bits above bit 8 are not part of the colour
    put_file("pal.g", pal);
    ws = std::make_unique<Workspace>();
    ASSERT_EQ(load(false), returned);
    EXPECT_EQ(ws->Palette[0], (std::array<Word, 4>{0, 7, 0, 5}));
    EXPECT_EQ(ws->Palette[1], (std::array<Word, 4>{0, 7, 0, 5}));
    EXPECT_EQ(ws->Palette[2], (std::array<Word, 4>{}));  // short file: the rest 0
}

// A blocks.g size in bytes and the TileCount the load must give.
struct BlocksCase {
    size_t bytes;
    int tile_count;
};

class BlocksSizes : public WorkingFilesTest, public ::testing::WithParamInterface<BlocksCase> {};

// Each word holds the 1-based number of the tile it falls in. Whole 128-byte tiles count, up to
// 511, and leftover words fill the next tile from the start: 384+10 gives 3 tiles and
// TileBank[4][1..5] = 4. An odd last byte is never written and is left out of the count.
TEST_P(BlocksSizes, WholeTilesCountAndStrayBytesLandInTheNextTile) {
    Bytes blocks(GetParam().bytes);
    for (size_t i = 0; i + 1 < blocks.size(); i += 2) {
        blocks[i] = uint8_t((i / 128 + 1) & 0xFF);  // each word: its tile number
        blocks[i + 1] = uint8_t((i / 128 + 1) >> 8);
    }
    put_file("blocks.g", blocks);
    ASSERT_EQ(load(false), returned);
    const int count = GetParam().tile_count;
    EXPECT_EQ(ws->TileCount, count);
    if (count > 0) {
        // The last whole tile's final word shows the count matches the bytes loaded.
        EXPECT_EQ(ws->TileBank[count][64], Word(count));
    }
    const size_t stray_words = (blocks.size() - size_t(count) * 128) / 2;
    if (count < 511) {
        for (size_t k = 1; k <= 64; ++k)
            EXPECT_EQ(ws->TileBank[count + 1][k], k <= stray_words ? count + 1 : 0) << k;
    }
}

// Empty, a part tile, exact tiles, exact plus stray words, the full 511, and past the cap with an
// odd byte.
INSTANTIATE_TEST_SUITE_P(Sizes, BlocksSizes,
                         ::testing::Values(BlocksCase{0, 0}, BlocksCase{200, 1}, BlocksCase{384, 3},
                                           BlocksCase{384 + 10, 3}, BlocksCase{511 * 128, 511},
                                           BlocksCase{520 * 128 + 7, 511}));

// The three answers are echoed after their prompts. The missing palette name is created empty, and
// the later saves write blocks.g, leaving T.BIN as it was.
TEST_F(WorkingFilesTest, ChoiceOneAsksThreeNamesAndSavesUseTheFixedNames) {
    Bytes tiles(128, 0);
    tiles[0] = 9;
    put_file("T.BIN", tiles);
    Bytes map;
    put_word(map, 1);
    put_file("M.BIN", map);
    ASSERT_EQ(load(true, {"T.BIN", "M.BIN", "P.BIN"}), returned);
    EXPECT_EQ(printed, "blocks file ? T.BIN\nmap file ? M.BIN\npalette file ? P.BIN\n");
    EXPECT_EQ(ws->TileCount, 1);
    EXPECT_EQ(ws->TileMap[1][1], 1);
    ASSERT_EQ(save_all(), returned);
    EXPECT_EQ(file("blocks.g"), tiles);
    EXPECT_EQ(file("T.BIN"), tiles);
    EXPECT_EQ(file("P.BIN").size(), 0u);  // a missing name is created empty
}

}  // namespace
