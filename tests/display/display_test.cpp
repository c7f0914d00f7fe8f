/*
 * Checks parts of the display without running a program: the 8x8 font's glyphs, where letterbox
 * places the frame inside a window of a given size, and that the PNG writer keeps the colour
 * numbers and widens the 6-bit palette to 8 bits.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/font8x8.h"
#include "platform/letterbox.h"
#include "platform/png_write.h"
#include "test_support.h"

namespace {

TEST(Font, EveryPrintableCharacterHasItsOwnVisibleGlyph) {
    std::set<std::array<uint8_t, 8>> seen;
    // Every character from '!' to '~' needs a nonempty glyph that no other has; a blank is empty,
    // and a tab or a byte above 127 draws as '?'.
    for (char c = '!'; c <= '~'; ++c) {
        const auto& rows = glyph(c);
        EXPECT_NE(rows, (std::array<uint8_t, 8>{})) << c;
        EXPECT_TRUE(seen.insert(rows).second) << c << " looks like another character";
    }
    EXPECT_EQ(glyph(' '), (std::array<uint8_t, 8>{}));
    EXPECT_EQ(glyph('\t'), glyph('?'));
    EXPECT_EQ(glyph(static_cast<char>(0xE9)), glyph('?'));
}

// The Palette legend prints "_ loadl" right above "b black": an underscore on the bottom
// row joined the "b" below it.
TEST(Font, UnderscoreLeavesABlankRowAboveTheNextTextRow) {
    EXPECT_EQ(glyph('_')[7], 0);
    EXPECT_EQ(glyph('_')[6], 0xFF);
}

TEST(Letterbox, WholeScaleCentredElseTheLargestFit) {
    struct Case {
        int width, height;
        Placement place;
    };
    // 1920x1080 takes scale 5, 1600x1000 at 160,40; 639x399 fits only scale 1, its odd leftovers
    // halved down to 159,99; 160x200 is below scale 1 and shrinks to 160x100, keeping the aspect.
    for (Case c : {Case{960, 600, {0, 0, 960, 600}},
                   {1000, 700, {20, 50, 960, 600}},
                   {1920, 1080, {160, 40, 1600, 1000}},
                   {639, 399, {159, 99, 320, 200}},
                   {320, 400, {0, 100, 320, 200}},
                   {160, 200, {0, 50, 160, 100}}}) {
        const Placement p = letterbox(c.width, c.height);
        EXPECT_EQ((std::array{p.x, p.y, p.width, p.height}),
                  (std::array{c.place.x, c.place.y, c.place.width, c.place.height}))
            << c.width << "x" << c.height;
    }
}

TEST(Png, HoldsTheColourNumbersAndTheWidenedPalette) {
    TempDir dir;
    Frame frame;
    for (int i = 0; i < Frame::width * Frame::height; ++i) frame.pixels[i] = i % 251;
    for (int i = 0; i < 256; ++i) frame.dac[i] = {uint8_t(i % 64), uint8_t(63 - i % 64), 32};
    ASSERT_TRUE(write_png((dir / "shot.png").string(), frame));
    const ScreenShot shot = read_screen_png(dir / "shot.png");
    ASSERT_EQ(shot.pixels.size(), frame.pixels.size());
    EXPECT_TRUE(std::equal(shot.pixels.begin(), shot.pixels.end(), frame.pixels.begin()));
    ASSERT_EQ(shot.palette.size(), 256u);
    // Entry 0 is 0, 63, 32, widened to 0, 255, 130; entry 30 is 30, 33, 32, widened to 121, 134,
    // 130.
    EXPECT_EQ(shot.palette[0], (std::array<uint8_t, 3>{0, 255, 130}));
    EXPECT_EQ(shot.palette[30], (std::array<uint8_t, 3>{121, 134, 130}));
    EXPECT_EQ(shot.palette[63], (std::array<uint8_t, 3>{255, 0, 130}));
    // No shot.png.part may stay beside the written file.
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png.part"));
    EXPECT_FALSE(write_png((dir / "no-such-folder" / "shot.png").string(), frame));
}

}  // namespace
