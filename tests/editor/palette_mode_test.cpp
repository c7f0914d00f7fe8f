/*
 * Runs Palette mode one pass at a time, with entries holding 0 then red, green and blue, each
 * 0..7: component keys wrap, the cursor's entry reaches the DAC as eight times each component, the
 * colour lines and swatch frame follow the cursor, and pal.l carries one bank of 16 entries as
 * packed words.
 */
#include "editor/io/palette_line.h"
#include "editor_fixture.h"

namespace {

class PaletteModeTest : public EditorTest {
protected:
    PaletteModeTest() {
        ws.EditorMode = palette_mode;
        draw_panel(ws, screen);
    }
    void set_colour(int entry, int red, int green, int blue) {
        ws.Palette[entry] = {0, static_cast<Word>(red), static_cast<Word>(green),
                             static_cast<Word>(blue)};
    }
    std::array<uint8_t, 3> dac(int entry) const { return screen.frame().dac[entry]; }
};

TEST_F(PaletteModeTest, ComponentsWrapAndShowInTheSamePass) {
    set_colour(0, 7, 2, 5);
    // Red 7 wraps to 0 and the DAC gets it in the same pass, with green 2 and blue 5 as 16 and 40.
    pass("1");
    EXPECT_EQ(ws.Palette[0][1], 0);
    EXPECT_EQ(dac(0), (std::array<uint8_t, 3>{0, 16, 40}));
    passes({"2", "3", "3"});
    EXPECT_EQ(ws.Palette[0][2], 3);
    EXPECT_EQ(ws.Palette[0][3], 7);
    pass("b");
    EXPECT_EQ(dac(0), (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST_F(PaletteModeTest, EntryIsProgrammedBeforeTheArrowKeyMovesTheCursor) {
    set_colour(0, 1, 1, 1);
    set_colour(1, 2, 2, 2);
    // DAC 1 differs from its entry, so it shows when entry 1 is sent: the arrow's pass still sends
    // entry 0, and only the next pass sends entry 1.
    screen.set_dac(1, 63, 63, 63);
    pass({key::right});
    EXPECT_EQ(dac(0), (std::array<uint8_t, 3>{8, 8, 8}));
    EXPECT_EQ(dac(1), (std::array<uint8_t, 3>{63, 63, 63}));
    pass("");
    EXPECT_EQ(dac(1), (std::array<uint8_t, 3>{16, 16, 16}));
}

TEST_F(PaletteModeTest, ColourLinesShowTheEntryUnderTheCursor) {
    set_colour(17, 7, 0, 3);
    // Down steps a bank of 16 and right one colour, which lands on entry 17.
    passes({{key::down}, {key::right}});
    const auto expect_line = [&](int row, const std::string& text) {
        const Frame expected = rendered_text(row, 33, text, ui_text);
        for (int y = 8 * (row - 1); y < 8 * row; ++y)
            for (int x = 256; x < 256 + 8 * 5; ++x)
                ASSERT_EQ(pixel(x, y) == ui_text, expected.pixels[y * 320 + x] != 0) << row;
    };
    expect_line(22, "R  7 ");
    expect_line(23, "G  0 ");
    expect_line(24, "B  3 ");
}

TEST_F(PaletteModeTest, SwatchFrameFollowsTheCursorAndBankThreeHasNoBottomEdge) {
    pass("");
    EXPECT_EQ(pixel(0, 169), ui_text);
    EXPECT_EQ(pixel(16, 177), ui_text);
    // Frames lie 8 rows apart from y 169, so bank 3's frame would close at y 201, past the
    // screen's last row.
    passes({{key::down}, {key::down}, {key::down}, {key::down}, {key::right}});
    pass("");
    EXPECT_EQ(ws.PaletteCursor.bank, 3);
    // Frame of (1, 3): top y 193, sides down to the screen's edge, no bottom edge.
    EXPECT_EQ(pixel(24, 193), ui_text);
    EXPECT_EQ(pixel(16, 199), ui_text);
    EXPECT_EQ(pixel(32, 199), ui_text);
    // Inside the frame is the swatch of entry 3 × 16 + 1 = 49.
    EXPECT_EQ(pixel(24, 199), 49);
    // The old frame (0, 3) was blanked, except the edge it shares with the new one.
    EXPECT_EQ(pixel(0, 196), ui_background);
    EXPECT_EQ(pixel(8, 193), ui_background);
}

TEST_F(PaletteModeTest, PaletteLineCopiesABank) {
    for (int k = 0; k < 16; ++k) set_colour(16 + k, k % 8, (k + 1) % 8, (k + 2) % 8);
    set_colour(16, 7, 2, 5);
    ws.PaletteCursor = {0, 1};
    pass("-");
    const Bytes line = file("pal.l");
    ASSERT_EQ(line.size(), 32u);
    EXPECT_EQ(line[0], 0xBD);  // 189: green 2 x 64 + red 7 x 8 + blue 5
    EXPECT_EQ(line[1], 0x00);
    // Down moves to bank 2 and "_" loads pal.l into it, programming each DAC as well.
    passes({{key::down}, "_"});
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(ws.Palette[32 + k], ws.Palette[16 + k]) << k;
        const auto& c = ws.Palette[32 + k];
        EXPECT_EQ(dac(32 + k), (std::array<uint8_t, 3>{static_cast<uint8_t>(8 * c[1]),
                                                       static_cast<uint8_t>(8 * c[2]),
                                                       static_cast<uint8_t>(8 * c[3])}));
    }
}

TEST_F(PaletteModeTest, PaletteLineWordsIgnoreTheHighBits) {
    Bytes line;
    for (int k = 0; k < 16; ++k) put_word(line, k == 0 ? 0xFFFF : 61);
    put_file("pal.l", line);
    pass("_");
    // Only the low nine bits count: 0xFFFF reads as 7, 7, 7, and 61 = 0b000111101 reads as green
    // 0, red 7, blue 5.
    EXPECT_EQ(ws.Palette[0], (std::array<Word, 4>{0, 7, 7, 7}));
    EXPECT_EQ(ws.Palette[1], (std::array<Word, 4>{0, 7, 0, 5}));
    EXPECT_EQ(colour_word(ws, 1), 61);
}

}  // namespace
