/*
 * Drives FakeConsole through print_number, input_number and input_text, comparing each result with
 * everything echoed into shown. Each input case feeds an answer line and then a fallback line, so
 * a refusal shows as "Redo from start" followed by the fallback being echoed and taken.
 */
#include <gtest/gtest.h>

#include "fake_console.h"

namespace {

// Non-negative numbers get a leading blank where negatives show the minus, and passing true ends
// the line, so following text starts after a newline.
TEST(PrintNumber, BlankOrMinusThenDigitsThenOneBlank) {
    struct Case {
        int16_t n;
        const char* shown;
    };
    for (Case c :
         {Case{0, " 0 "}, {5, " 5 "}, {-12, "-12 "}, {32767, " 32767 "}, {-32768, "-32768 "}}) {
        FakeConsole console;
        console.print_number(c.n, false);
        EXPECT_EQ(console.shown, c.shown) << c.n;
    }
    FakeConsole console;
    console.print_number(7, true);
    console.print_text("ab", false);
    EXPECT_EQ(console.shown, " 7 \nab");
}

// Each answer line is taken as the whole answer; "refused" lines are followed by "0".
struct NumberCase {
    const char* line;
    int value;
    const char* after;  // what is shown after the echoed line
};

TEST(InputNumber, AnswersTable) {
    // A refusal re-asks with "? " and the fallback "0" is echoed and taken; an overflow prints its
    // own line before the same re-ask.
    const char* redo = "\nRedo from start\n? 0\n";
    const char* overflow = "\nOverflow\nRedo from start\n? 0\n";
    // &H and &O read hex and octal into 16 bits, so &hffff gives -1, and 32767.5 rounds past 32767
    // and overflows.
    for (NumberCase c : {
             NumberCase{"", 0, "\n"},  {"   ", 0, "\n"},
             {"  42  ", 42, "\n"},     {"\t-7", -7, "\n"},
             {"+3", 3, "\n"},          {"32767", 32767, "\n"},
             {"-32768", -32768, "\n"}, {"&H1F", 31, "\n"},
             {"&hffff", -1, "\n"},     {"&O17 ", 15, "\n"},
             {"2.5", 2, "\n"},  // fractions round to nearest, ties to even
             {"3.5", 4, "\n"},         {"-2.5", -2, "\n"},
             {"2.51", 3, "\n"},        {"0.49", 0, "\n"},
             {"32767.5", 0, overflow}, {"32768", 0, overflow},
             {"-32769", 0, overflow},  {"99999999999999999999", 0, overflow},
             {"&H10000", 0, overflow}, {"12a", 0, redo},
             {"1,2", 0, redo},         {"1 2", 0, redo},
             {"-", 0, redo},           {"&H", 0, redo},
             {"&X1", 0, redo},         {"abc", 0, redo},
         }) {
        FakeConsole console({c.line, "0"});
        EXPECT_EQ(console.input_number(), c.value) << '"' << c.line << '"';
        EXPECT_EQ(console.shown, std::string("? ") + c.line + c.after) << '"' << c.line << '"';
    }
}

TEST(InputText, AnswersTable) {
    struct Case {
        const char* line;
        const char* text;  // nullptr: refused, then "" is taken
    };
    for (Case c : {
             Case{"  pic.pcx  ", "pic.pcx"},
             {"\tname", "name"},
             {"", ""},
             {"two words", "two words"},
             {"\"a, b\"", "a, b"},
             {"  \" padded \"  ", " padded "},
             {"\"unclosed, to the end", "unclosed, to the end"},
             {"a, b", nullptr},
             {"a,", nullptr},
             {"\"x\" y", nullptr},
         }) {
        FakeConsole console({c.line, ""});
        EXPECT_EQ(console.input_text(), c.text ? c.text : "") << '"' << c.line << '"';
        std::string after = c.text ? "\n" : "\nRedo from start\n? \n";
        EXPECT_EQ(console.shown, std::string("? ") + c.line + after) << '"' << c.line << '"';
    }
}

// The prompt printed without a newline is followed directly by "? ". Each refused line re-asks
// until the third line is taken with its blanks trimmed.
TEST(InputText, AsksUntilAnAnswerIsTaken) {
    FakeConsole console({"a,b", "c\"d,e", "  ok "});
    console.print_text("BMP ", false);
    EXPECT_EQ(console.input_text(), "ok");
    EXPECT_EQ(console.shown, "BMP ? a,b\nRedo from start\n? c\"d,e\nRedo from start\n?   ok \n");
}

}  // namespace
