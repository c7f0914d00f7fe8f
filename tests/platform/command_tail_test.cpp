/*
 * Checks that typed_tail joins the arguments after the program name into one tail, with leading
 * blanks dropped and the user's case kept. It also checks that upper_cased turns that tail into
 * the capitals that keyword matching reads.
 */
#include "platform/command_tail.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds a writable argv whose pointers point into args, which stays alive through the typed_tail
// call. argv[0] is the program name, which never appears in the tail.
std::string tail_of(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    return typed_tail(int(argv.size()), argv.data());
}

// The tail keeps the user's case (names are shown as typed); only keyword matching reads it
// in capitals.
TEST(CommandTail, JoinedLeadingBlanksRemovedAndUpperCasedForKeywords) {
    struct Case {
        std::vector<std::string> args;
        const char* typed;
        const char* upper;
    };
    // A tail of blanks only comes out empty, yet trailing blanks after a word are kept, and
    // non-ASCII bytes pass through upper_cased unchanged.
    for (const Case& c : std::vector<Case>{
             {{"mosaiko"}, "", ""},
             {{"mosaiko", "  batch5", "pic.pcx"}, "batch5 pic.pcx", "BATCH5 PIC.PCX"},
             {{"mosaiko", "  batch5 pic.pcx"}, "batch5 pic.pcx", "BATCH5 PIC.PCX"},
             {{"mosaiko", "load6", "My Pic_1.pcx"}, "load6 My Pic_1.pcx", "LOAD6 MY PIC_1.PCX"},
             {{"mosaiko", "load5", "\xc3\xa4-x.bmp  "},
              "load5 \xc3\xa4-x.bmp  ",
              "LOAD5 \xc3\xa4-X.BMP  "},
             {{"mosaiko", " ", " "}, "", ""},
         }) {
        EXPECT_EQ(tail_of(c.args), c.typed);
        EXPECT_EQ(upper_cased(tail_of(c.args)), c.upper);
    }
}

}  // namespace
