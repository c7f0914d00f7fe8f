/*
 * Runs the console probe with redirected input and checks that each answer is echoed on stdout and
 * that a refused number asks again. It also checks that input ending without a newline ends with
 * an error report and no key prompt.
 */
#include <gtest/gtest.h>

#include "test_support.h"

namespace {

TEST(TerminalConsole, RedirectedAnswersAreEchoedAndRefusalsAskAgain) {
    TempDir dir;
    RunResult r = run_in(dir.path(), CONSOLE_PROBE_BIN, {}, {}, "  in.bin \r\n12x\r\n&H10\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Name?   in.bin \nCount? 12x\nRedo from start\n? &H10\n[in.bin] 16 \n");
    EXPECT_EQ(r.err, "");
}

TEST(TerminalConsole, AnswerAtTheEndOfInputEndsWithAnErrorReport) {
    TempDir dir;
    RunResult r = run_in(dir.path(), CONSOLE_PROBE_BIN, {}, {}, "name-without-enter");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "Name? name-without-enter\nCount? ");
    EXPECT_TRUE(r.err.starts_with("\nInput past end of file in module NIBPACK  at address "))
        << r.err;
    EXPECT_EQ(r.err.find("Hit any key"), std::string::npos);
}

}  // namespace
