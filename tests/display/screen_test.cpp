/*
 * Tests Screen over a HeadlessBackend. Screen holds a 320x200 frame of palette indices with a
 * 256-entry DAC, and offers plotting and lines, 8x8 text cells on a 40x25 grid with wrapping and
 * scrolling, line input with echo and Backspace, key polling and report text. ScriptedScreen
 * builds the backend from a key script and then the screen, and leaves it initialised. text_at
 * compares cells against the font through text_mismatch.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/failure.h"
#include "platform/headless_backend.h"
#include "platform/key_script.h"
#include "text_cells.h"

namespace {

// A screen after init_display, keyed by a key script.
struct ScriptedScreen {
    explicit ScriptedScreen(const std::string& script = "")
        : backend(parse_key_script(script), ""), screen(backend) {
        screen.init_display();
    }
    // Returns "" when the cells match, else the first differing pixel, so EXPECT_EQ against ""
    // prints where the text went wrong.
    std::string text_at(int row, int column, const std::string& text, int colour) const {
        return text_mismatch([&](int x, int y) { return screen.read_pixel(x, y); }, row, column,
                             text, colour);
    }
    HeadlessBackend backend;
    Screen screen;
};

// One horizontal line per row paints every pixel, giving a known background.
void fill(Screen& screen, int colour) {
    for (int y = 0; y < Frame::height; ++y) screen.draw_line(0, y, Frame::width - 1, y, colour);
}

TEST(Display, InitDisplayClearsAndLoadsTheVgaPalette) {
    ScriptedScreen s;
    fill(s.screen, 9);
    // Entry 1 is changed before the second init_display, so the checks prove that init reloads the
    // palette rather than keeping it.
    s.screen.set_dac(1, 0, 0, 0);
    s.screen.init_display();
    for (int y = 0; y < Frame::height; ++y) {
        for (int x = 0; x < Frame::width; ++x) ASSERT_EQ(s.screen.read_pixel(x, y), 0);
    }
    using Rgb = std::array<uint8_t, 3>;
    const auto& dac = s.screen.frame().dac;
    // Components stay within six bits, at most 63. Every entry listed from 248 up is black.
    const std::pair<int, Rgb> entries[] = {
        {0, {0, 0, 0}},      {1, {0, 0, 42}},    {6, {42, 21, 0}},   {7, {42, 42, 42}},
        {8, {21, 21, 21}},   {14, {63, 63, 21}}, {15, {63, 63, 63}}, {17, {5, 5, 5}},
        {31, {63, 63, 63}},  {32, {0, 0, 63}},   {36, {63, 0, 63}},  {40, {63, 0, 0}},
        {44, {63, 63, 0}},   {48, {0, 63, 0}},   {52, {0, 63, 63}},  {55, {0, 16, 63}},
        {56, {31, 31, 63}},  {80, {45, 45, 63}}, {104, {0, 0, 28}},  {128, {14, 14, 28}},
        {152, {20, 20, 28}}, {176, {0, 0, 16}},  {200, {8, 8, 16}},  {224, {11, 11, 16}},
        {247, {11, 12, 16}}, {248, {0, 0, 0}},   {255, {0, 0, 0}},
    };
    for (const auto& [index, rgb] : entries) EXPECT_EQ(dac[index], rgb) << "entry " << index;
    // Default text colour 15 at row 1, column 1.
    s.screen.print_text("A", false);
    EXPECT_EQ(s.text_at(1, 1, "A", 15), "");
}

TEST(Display, PlotClipsAndUsesTheLowEightBits) {
    ScriptedScreen s;
    struct Case {
        int x, y, colour, read;
    };
    // Colours keep their low eight bits: 456 reads 200, 300 reads 44 and -1 reads 255. Points off
    // the frame read -1.
    for (Case c : {Case{0, 0, 5, 5},
                   {319, 199, 456, 200},
                   {10, 10, 300, 44},
                   {7, 3, -1, 255},
                   {320, 0, 5, -1},
                   {-1, 0, 5, -1},
                   {0, 200, 5, -1},
                   {0, -1, 5, -1}}) {
        s.screen.plot(c.x, c.y, c.colour);
        EXPECT_EQ(s.screen.read_pixel(c.x, c.y), c.read) << c.x << "," << c.y;
    }
    int coloured = 0;
    for (uint8_t p : s.screen.frame().pixels) coloured += p != 0;
    // The four on-screen cases all use non-zero colours, so any other non-zero pixel would mean a
    // clipped point was written.
    EXPECT_EQ(coloured, 4);  // off-screen points changed nothing
}

TEST(Display, DrawLineIncludesBothEndsAndSkipsOffScreenPixels) {
    struct Case {
        int x1, y1, x2, y2;
        std::vector<std::pair<int, int>> on;
        int count;
    };
    // Both ends are drawn whichever way the line runs. For (0,0)-(6,2) there is one pixel per x
    // step, 7 in all, with (3,1) in the middle. For (-5,199)-(2,199) only x 0..2 lands on the
    // frame, giving 3.
    const Case cases[] = {
        {5, 7, 9, 7, {{5, 7}, {9, 7}}, 5},
        {9, 7, 5, 7, {{5, 7}, {9, 7}}, 5},
        {3, 10, 3, 4, {{3, 4}, {3, 10}}, 7},
        {0, 0, 4, 4, {{0, 0}, {2, 2}, {4, 4}}, 5},
        {0, 0, 6, 2, {{0, 0}, {3, 1}, {6, 2}}, 7},
        {-5, 199, 2, 199, {{0, 199}, {2, 199}}, 3},
        {318, -3, 318, 1, {{318, 0}, {318, 1}}, 2},
        {400, 5, 500, 5, {}, 0},
        {6, 6, 6, 6, {{6, 6}}, 1},
    };
    for (const auto& c : cases) {
        ScriptedScreen s;
        // 256 + 33 checks that lines also keep only the low eight bits of the colour.
        s.screen.draw_line(c.x1, c.y1, c.x2, c.y2, 256 + 33);
        for (auto [x, y] : c.on) EXPECT_EQ(s.screen.read_pixel(x, y), 33) << x << "," << y;
        int count = 0;
        for (uint8_t p : s.screen.frame().pixels) count += p == 33;
        EXPECT_EQ(count, c.count) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    }
}

TEST(Display, SetDacTakesBlueGreenRedAndSixBits) {
    ScriptedScreen s;
    s.screen.set_dac(200, 1, 2, 3);
    // Each component keeps its low six bits: 64 gives 0, 65 gives 1 and 127 gives 63. Index 256 +
    // 7 lands on entry 7.
    s.screen.set_dac(201, 64, 65, 127);
    s.screen.set_dac(256 + 7, 10, 20, 30);
    const auto& dac = s.screen.frame().dac;
    EXPECT_EQ(dac[200], (std::array<uint8_t, 3>{3, 2, 1}));
    EXPECT_EQ(dac[201], (std::array<uint8_t, 3>{63, 1, 0}));
    EXPECT_EQ(dac[7], (std::array<uint8_t, 3>{30, 20, 10}));
}

TEST(Text, CellsAreRepaintedWholeAndTheCursorAdvances) {
    ScriptedScreen s;
    // The background is 77, so any pixel a cell repaint touches, glyph or background, shows up.
    fill(s.screen, 77);
    s.screen.set_text_colour(9);
    s.screen.locate(2, 3);
    s.screen.print_text("A", false);
    // With true, a line break follows, so "Q" goes to row 3, column 1. Colour 256 + 12 is read
    // back as 12.
    s.screen.print_text("b ", true);
    s.screen.set_text_colour(256 + 12);
    s.screen.print_text("Q", false);
    EXPECT_EQ(s.text_at(2, 3, "Ab ", 9), "");
    EXPECT_EQ(s.text_at(3, 1, "Q", 12), "");
    // Only those cells changed.
    EXPECT_EQ(s.screen.read_pixel(15, 8), 77);
    EXPECT_EQ(s.screen.read_pixel(40, 8), 77);
    EXPECT_EQ(s.screen.read_pixel(8, 16), 77);
    EXPECT_EQ(s.screen.read_pixel(0, 24), 77);
}

TEST(Text, WrapsAfterColumnFortyAndScrollsOnTheBottomRow) {
    ScriptedScreen s;
    // Forty characters fill row 1 exactly. The wrap and the requested break together advance only
    // one row, so "y" lands on row 2.
    s.screen.print_text(std::string(40, 'x'), true);  // the break after column 40 is one break
    s.screen.print_text("y", false);
    EXPECT_EQ(s.text_at(2, 1, "y", 15), "");
    s.screen.locate(24, 40);
    s.screen.print_text("12", false);  // the second character wraps to row 25
    EXPECT_EQ(s.text_at(24, 40, "1", 15), "");
    EXPECT_EQ(s.text_at(25, 1, "2", 15), "");
    // Every row moves up one: "1" goes from row 24 to 23, and "y" from row 2 to row 1.
    s.screen.print_text("", true);  // a break on the bottom row moves everything up a row
    s.screen.print_text("z", false);
    EXPECT_EQ(s.text_at(23, 40, "1", 15), "");
    EXPECT_EQ(s.text_at(24, 1, "2", 15), "");
    EXPECT_EQ(s.text_at(25, 1, "z", 15), "");
    EXPECT_EQ(s.text_at(1, 1, "y", 15), "");
}

TEST(Text, LocateOutsideTheGridFails) {
    ScriptedScreen s;
    // Rows run 1..25 and columns 1..40. Anything outside throws "Illegal function call".
    for (auto [row, column] : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 41}, {-3, -3}}) {
        try {
            s.screen.locate(row, column);
            ADD_FAILURE() << row << "," << column;
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.message, "Illegal function call");
        }
    }
    // The bottom-right cell is still legal.
    s.screen.locate(25, 40);
    s.screen.print_text("E", false);
    EXPECT_EQ(s.text_at(25, 40, "E", 15), "");
}

TEST(Answers, TypedLineIsEchoedAndEditedWithBackspace) {
    // Backspace erases "b", {Up} neither echoes nor enters the answer, and Enter ends the line.
    // The prompt "? " follows the printed text, and the erased cells are left blank.
    ScriptedScreen s("ab{Backspace}{Up}c\n");
    s.screen.print_text("BMP ", false);
    EXPECT_EQ(s.screen.input_text(), "ac");
    EXPECT_EQ(s.text_at(1, 1, "BMP ? ac  ", 15), "");
    s.screen.print_text("n", false);  // after Enter the cursor is at the next row
    EXPECT_EQ(s.text_at(2, 1, "n", 15), "");
}

TEST(Answers, BackspaceAcrossAWrappedLine) {
    // "? " and 38 characters fill row 1; two more go to row 2; three Backspaces go back
    // across the wrap.
    ScriptedScreen s(std::string(40, 'w') + "{Backspace}{Backspace}{Backspace}v\n");
    // "? " takes columns 1-2 and 38 w's fill row 1. Two more go to row 2, and three Backspaces
    // remove those two plus the w at column 40. "v" then takes column 40, leaving 37 w's.
    EXPECT_EQ(s.screen.input_text(), std::string(37, 'w') + "v");
    EXPECT_EQ(s.text_at(1, 39, "wv", 15), "");
    EXPECT_EQ(s.text_at(2, 1, "  ", 15), "");
}

TEST(Answers, RefusedNumberIsAskedAgain) {
    // "12x" is not a number, so "Redo from start" is shown on the next row and the prompt repeats
    // on row 3.
    ScriptedScreen s("12x\n7\n");
    EXPECT_EQ(s.screen.input_number(), 7);
    EXPECT_EQ(s.text_at(1, 1, "? 12x", 15), "");
    EXPECT_EQ(s.text_at(2, 1, "Redo from start", 15), "");
    EXPECT_EQ(s.text_at(3, 1, "? 7", 15), "");
}

TEST(Answers, TheEndOfTheScriptEndsTheProgramNormally) {
    // The script has no Enter, so input runs out of keys and ends the program with status 0.
    ScriptedScreen s("ab");
    try {
        s.screen.input_text();
        FAIL();
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 0);
    }
}

TEST(Keys, PollReturnsEachKeyOnceWithItsShiftThenEnds) {
    ScriptedScreen s("a{Shift+b}{Up}{Pause}{Shift+Left}c");
    struct Poll {
        std::string key;
        bool shift;
    };
    // A pause gives one empty poll. After the last key, two empty polls come back before the next
    // poll ends the program.
    const Poll polls[] = {{"a", false},      {"b", true},  {key::up, false}, {"", false},
                          {key::left, true}, {"c", false}, {"", false},      {"", false}};
    for (const auto& expected : polls) {
        EXPECT_EQ(s.screen.poll_key(), expected.key);
        EXPECT_EQ(s.screen.shift_held(), expected.shift) << expected.key;
    }
    EXPECT_THROW(s.screen.poll_key(), ProgramEnd);
}

TEST(Report, LinesGoOnTheTextLayer) {
    ScriptedScreen s;
    s.screen.locate(3, 5);
    s.screen.print_text("abc", false);
    // The report starts on the row below the cursor because of its leading break. "\n\n" leaves
    // row 5 empty.
    s.screen.show_report("\nOops in module MOSAIKO  at address x\n\nHit any key");
    EXPECT_EQ(s.text_at(3, 5, "abc", 15), "");
    EXPECT_EQ(s.text_at(4, 1, "Oops in module MOSAIKO  at address x", 15), "");
    EXPECT_EQ(s.text_at(6, 1, "Hit any key", 15), "");
}

TEST(Report, LongLinesBreakBetweenWords) {
    ScriptedScreen s;
    // Lines longer than 40 columns break after the last space that fits, and that space stays at
    // the end of the row. "address" would run past column 40 after the 37 characters of row 2.
    s.screen.show_report(
        "\nPath not found in module MOSAIKO  at address open nodir/x.pcx\n"
        "mosaiko: nodir/x.pcx: No such file or directory");
    EXPECT_EQ(s.text_at(2, 1, "Path not found in module MOSAIKO  at ", 15), "");
    EXPECT_EQ(s.text_at(3, 1, "address open nodir/x.pcx", 15), "");
    EXPECT_EQ(s.text_at(4, 1, "mosaiko: nodir/x.pcx: No such file or ", 15), "");
    EXPECT_EQ(s.text_at(5, 1, "directory", 15), "");
}

}  // namespace
