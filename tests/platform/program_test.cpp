/*
 * Runs bodies through run_program with a FakeConsole, Channels and an on_end callback. Each test
 * checks the exit status, the error report on stderr and on the console, and the contents of the
 * files afterwards. Falling off the body or calling end_program ends normally, while fail and an
 * escaped std::bad_alloc end with status 2 and a two-line report. In every ending shown, on_end
 * runs once, and a failure inside on_end is still reported.
 */
#include "platform/program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>

#include "fake_console.h"
#include "platform/channels.h"
#include "test_support.h"

namespace {

struct Outcome {
    int status;
    std::string err;  // standard error
    int on_end_calls;
};

// Captures stderr around run_program and counts the on_end calls, so each test can check that the
// callback ran exactly once.
Outcome run(FakeConsole& console, Channels& files, const std::function<void()>& body,
            const char* module = "MOSAIKO") {
    int on_end_calls = 0;
    ::testing::internal::CaptureStderr();
    int status = run_program(module, console, files, body, [&] { ++on_end_calls; });
    return {status, ::testing::internal::GetCapturedStderr(), on_end_calls};
}

TEST(RunProgram, EndsAndStatuses) {
    struct Case {
        std::function<void()> body;
        int status;
    };
    for (const Case& c : std::vector<Case>{
             {[] {}, 0},
             {[] { end_program(); }, 0},
             {[] { end_program(1); }, 1},
         }) {
        FakeConsole console;
        Channels files;
        Outcome r = run(console, files, c.body);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.on_end_calls, 1);
        EXPECT_EQ(console.reports, "");
    }
}

// The report is a blank line, then the message with the module and the at-address text, then the
// lowercased module name with fail's third argument, or with the message when that argument is
// absent. std::bad_alloc reports "Out of memory" at "unknown". A console that is not interactive
// waits for no key.
TEST(RunProgram, ErrorReportExactly) {
    struct Case {
        const char* module;
        std::function<void()> body;
        const char* report;
    };
    for (const Case& c : std::vector<Case>{
             {"MOSAIKO",
              [] { fail("Path not found", "open a/b.pcx", "a/b.pcx: No such file or directory"); },
              "\nPath not found in module MOSAIKO  at address open a/b.pcx\n"
              "mosaiko: a/b.pcx: No such file or directory\n"},
             {"NIBPACK", [] { fail("Disk full", "write out.p"); },
              "\nDisk full in module NIBPACK  at address write out.p\n"
              "nibpack: Disk full\n"},
             {"NIBMULT", [] { throw std::bad_alloc(); },
              "\nOut of memory in module NIBMULT  at address unknown\nnibmult: out of memory\n"},
         }) {
        FakeConsole console;
        Channels files;
        Outcome r = run(console, files, c.body, c.module);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.report);
        EXPECT_EQ(console.reports, c.report);
        EXPECT_EQ(console.key_waits, 0);
        EXPECT_EQ(r.on_end_calls, 1);
    }
}

// With an interactive console, the report adds the key prompt and waits for a key once; stderr
// gets the same text ending in a newline.
TEST(RunProgram, InteractiveReportWaitsForAKey) {
    FakeConsole console({}, true);
    Channels files;
    Outcome r = run(console, files, [] { fail("Bad record number", "seek x", "x: position 0"); });
    const char* shown =
        "\nBad record number in module MOSAIKO  at address seek x\n"
        "mosaiko: x: position 0\n"
        "\nHit any key to return to system";
    EXPECT_EQ(r.err, std::string(shown) + "\n");
    EXPECT_EQ(console.reports, shown);
    EXPECT_EQ(console.key_waits, 1);
}

// In both endings a.bin holds all 1000 bytes. map.t, opened through open_replacement, is replaced
// only on a normal end and keeps its old two bytes on failure. No other file is left in the
// folder.
TEST(RunProgram, EveryByteWrittenIsInTheFileAtEveryEnd) {
    for (bool failing : {false, true}) {
        TempDir dir;
        write_bytes(dir / "map.t", {5, 5});
        FakeConsole console;
        Channels files;
        Outcome r = run(console, files, [&] {
            files.open_file((dir / "a.bin").string(), 1);
            files.open_replacement((dir / "map.t").string(), 2);
            for (int i = 0; i < 1000; ++i) {
                files.write_byte(1, i % 256);
                files.write_byte(2, 1);
            }
            if (failing) fail("Disk full", "write map.t");
            end_program(0);
        });
        EXPECT_EQ(r.status, failing ? 2 : 0);
        EXPECT_EQ(read_bytes(dir / "a.bin").size(), 1000u);
        EXPECT_EQ(read_bytes(dir / "map.t"), (failing ? Bytes{5, 5} : Bytes(1000, 1)));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
    }
}

TEST(RunProgram, FailureWhileEndingIsReported) {
    FakeConsole console;
    Channels files;
    ::testing::internal::CaptureStderr();
    int status = run_program(
        "MOSAIKO", console, files, [] {},
        [] { fail("Disk full", "write shot.png", "shot.png: No space left on device"); });
    EXPECT_EQ(status, 2);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "\nDisk full in module MOSAIKO  at address write shot.png\n"
              "mosaiko: shot.png: No space left on device\n");
}

}  // namespace
