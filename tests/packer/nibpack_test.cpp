// nibpack end to end: the dialogue, packing whole words, failures and the output file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "test_support.h"
#include "unpack.h"

namespace {

RunResult nibpack(const TempDir& dir, const std::string& answers,
                  const std::vector<std::pair<std::string, std::string>>& env = {}) {
    return run_in(dir.path(), NIBPACK_BIN, {}, env, answers);
}

bool reports(const RunResult& run, const std::string& message) {
    return run.status == 2 &&
           run.err.find(message + " in module NIBPACK  at address ") != std::string::npos;
}

TEST(Nibpack, AsksForBothNamesAndPacks) {
    TempDir dir;
    write_bytes(dir / "in.g", words({3, 3, 4}));
    const RunResult run = nibpack(dir, "in.g\nout.p\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "infile: ? in.g\noutfile:? out.p\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(read_bytes(dir / "out.p"), (Bytes{0x31, 0x40}));
}

struct PackCase {
    const char* what;
    Bytes input;
    Bytes output;
};

TEST(Nibpack, PacksWholeWords) {
    Bytes odd = words({3, 3});
    odd.push_back(0x07);
    const PackCase cases[] = {
        {"empty input", {}, {}},
        {"odd length: the last byte is dropped", odd, {0x31}},
        {"256 zero words", words(std::vector<int>(256, 0)), Bytes(16, 0x0F)},
        {"3 and 3 + 4096 are two runs of value 3", words({3, 3 + 4096}), {0x30, 0x30}},
        {"-4096 packs as value 0", words({-4096}), {0x00}},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        write_bytes(dir / "in.g", c.input);
        const RunResult run = nibpack(dir, "in.g\nout.p\n");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(read_bytes(dir / "out.p"), c.output);
    }
}

TEST(Nibpack, MissingInputIsCreatedEmpty) {
    TempDir dir;
    const RunResult run = nibpack(dir, "in.g\nout.p\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_bytes(dir / "in.g"), Bytes{});
    EXPECT_EQ(read_bytes(dir / "out.p"), Bytes{});
}

// The old file keeps its name, also when it was found under other capitals.
TEST(Nibpack, LongerOldOutputIsEmptiedFirst) {
    TempDir dir;
    write_bytes(dir / "in.g", words({3, 3, 4}));
    write_bytes(dir / "OUT.P", Bytes(100, 0xEE));
    EXPECT_EQ(nibpack(dir, "in.g\nout.p\n").status, 0);
    EXPECT_EQ(read_bytes(dir / "OUT.P"), (Bytes{0x31, 0x40}));
    EXPECT_FALSE(std::filesystem::exists(dir / "out.p"));
}

// An output that is a symbolic link: its target gets the stream, the link stays a link.
TEST(Nibpack, OutputThroughASymbolicLinkFillsItsTarget) {
    TempDir dir;
    write_bytes(dir / "in.g", words({3, 3, 4}));
    write_bytes(dir / "target.p", Bytes(100, 0xEE));
    std::filesystem::create_symlink("target.p", dir / "out.p");
    EXPECT_EQ(nibpack(dir, "in.g\nout.p\n").status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "out.p"));
    EXPECT_EQ(read_bytes(dir / "target.p"), (Bytes{0x31, 0x40}));
}

// A word outside 0..15 (mod 4096) fails when its run byte is written, whether a later word
// or the end of the input closes its run; the bytes before it stay in the output, and
// nothing of an older output is left behind them.
TEST(Nibpack, WordAbove15FailsAfterEarlierBytes) {
    for (bool last : {false, true})
        for (int bad : {16, 4095, -1}) {
            SCOPED_TRACE(testing::Message() << bad << (last ? " last" : " then 1"));
            TempDir dir;
            write_bytes(dir / "in.g", last ? words({5, 5, 2, bad}) : words({5, 5, 2, bad, 1}));
            write_bytes(dir / "out.p", Bytes(100, 0xEE));
            const RunResult run = nibpack(dir, "in.g\nout.p\n");
            EXPECT_TRUE(reports(run, "Illegal function call")) << run.status << run.err;
            EXPECT_EQ(read_bytes(dir / "out.p"), (Bytes{0x51, 0x20}));
        }
}

// Inputs longer than one read block: the stream is the same, and a word above 15 far into
// the file fails after every byte before its run, with no bytes of a longer old output; on
// the processor's wide vector path and, with MOSAIKO_NO_AVX512, without it.
TEST(Nibpack, LargeInputsPackWholeAndFailLate) {
    std::mt19937 random(8);
    std::vector<int> values = random_runs(random, 150000);
    values.insert(values.begin() + 70000, 5000, 9);  // one long run across a block edge
    std::vector<int> failing = values;
    failing[100000] = failing[99999] == 1 ? 2 : 1;  // its run closes the one before it
    failing[100001] = 300;
    for (const auto& env :
         {std::vector<std::pair<std::string, std::string>>{}, {{"MOSAIKO_NO_AVX512", "1"}}}) {
        SCOPED_TRACE(env.empty() ? "wide" : "without the wide path");
        TempDir dir;
        write_bytes(dir / "in.g", words(values));
        ASSERT_EQ(nibpack(dir, "in.g\nout.p\n", env).status, 0);
        EXPECT_TRUE(unpack(read_bytes(dir / "out.p")) == values);

        write_bytes(dir / "in.g", words(failing));
        write_bytes(dir / "out.p", Bytes(300000, 0xEE));
        const RunResult run = nibpack(dir, "in.g\nout.p\n", env);
        EXPECT_TRUE(reports(run, "Illegal function call")) << run.status << run.err;
        EXPECT_TRUE(unpack(read_bytes(dir / "out.p")) ==
                    std::vector<int>(failing.begin(), failing.begin() + 100001));
    }
}

TEST(Nibpack, AnswersFollowTypedAnswerRules) {
    TempDir dir;
    write_bytes(dir / "in,1.g", words({9}));
    const RunResult run = nibpack(dir, "  \"in,1.g\"  \nout,p\n  out.p \n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Redo from start"), std::string::npos) << run.out;
    EXPECT_EQ(read_bytes(dir / "out.p"), (Bytes{0x90}));
}

// The report's second line names the file and the system's reason.
TEST(Nibpack, OutputInAMissingFolderNamesFileAndReason) {
    TempDir dir;
    write_bytes(dir / "in.g", words({1}));
    const RunResult run = nibpack(dir, "in.g\nnodir/out.p\n");
    EXPECT_TRUE(reports(run, "Path not found")) << run.status << run.err;
    EXPECT_NE(run.err.find("at address open nodir/out.p\n"
                           "nibpack: nodir/out.p: No such file or directory\n"),
              std::string::npos)
        << run.err;
}

TEST(Nibpack, AnswerAtEndOfInputFails) {
    TempDir dir;
    write_bytes(dir / "in.g", words({1}));
    const RunResult run = nibpack(dir, "in.g\n");
    EXPECT_TRUE(reports(run, "Input past end of file")) << run.status << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.p"));
}

// Emptying the output must not get round a file that may not be written.
// Root may write anything, so as root the program runs as nobody.
TEST(Nibpack, ReadOnlyOutputIsKept) {
    TempDir dir;
    write_bytes(dir / "in.g", words({1}));
    write_bytes(dir / "out.p", Bytes(10, 0xEE));
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    std::filesystem::permissions(dir / "out.p", std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::group_read |
                                                    std::filesystem::perms::others_read);
    std::string program = NIBPACK_BIN;
    std::vector<std::string> args;
    if (geteuid() == 0) {
        args = {"--reuid=65534", "--regid=65534", "--clear-groups", program};
        program = "/usr/bin/setpriv";
    }
    const RunResult run = run_in(dir.path(), program, args, {}, "in.g\nout.p\n");
    EXPECT_TRUE(reports(run, "Path/File access error")) << run.status << run.err;
    EXPECT_EQ(read_bytes(dir / "out.p"), Bytes(10, 0xEE));
}

// Emptying the output must never destroy the input it is being packed from.
TEST(Nibpack, OutputNamingTheInputFails) {
    TempDir dir;
    const Bytes input = words({1, 1, 2});
    write_bytes(dir / "in.g", input);
    const RunResult run = nibpack(dir, "in.g\nIN.G\n");
    EXPECT_TRUE(reports(run, "File already open")) << run.status << run.err;
    EXPECT_EQ(read_bytes(dir / "in.g"), input);
}

TEST(Nibpack, RandomRoundTrips) {
    std::mt19937 random(6);
    for (int round = 0; round < 5; ++round) {
        TempDir dir;
        const std::vector<int> values = random_runs(random, 2000 + int(random() % 3000));
        write_bytes(dir / "in.g", words(values));
        ASSERT_EQ(nibpack(dir, "in.g\nout.p\n").status, 0);
        ASSERT_EQ(unpack(read_bytes(dir / "out.p")), values) << "round " << round;
    }
}

}  // namespace
