// --watch: a batch conversion that runs again whenever its inputs change, one line each on
// standard output, until SIGINT or SIGTERM ends it with status 0.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "picture_files.h"
#include "test_support.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto bound = 10s;  // for every wait on the program

const char* const outputs[] = {"map.g", "blocks.g", "blocks.t", "map.t", "pal.g"};

// The next line, failing the test when none comes in time.
std::string next_line(RunningProgram& run) {
    std::optional<std::string> line = run.next_line(bound);
    if (!line) ADD_FAILURE() << "no line within " << bound.count() << " s; stderr: " << run.err();
    return line.value_or("");
}

void expect_conversion(const std::string& line, const std::string& outcome) {
    EXPECT_TRUE(std::regex_match(line, std::regex(R"(\d\d:\d\d:\d\d pic\.pcx: )" + outcome)))
        << line;
}

// The way many editors save: a new file renamed over the old one.
void save_by_rename(const fs::path& file, const Bytes& bytes) {
    const fs::path temporary = file.parent_path() / (".~" + file.filename().string());
    write_bytes(temporary, bytes);
    fs::rename(temporary, file);
}

// The outputs equal those of a separate batch run in a fresh folder on the same inputs.
void expect_separate_run_outputs(const TempDir& dir, const std::string& keyword,
                                 const std::vector<std::string>& inputs) {
    TempDir separate;
    for (const std::string& input : inputs) fs::copy_file(dir / input, separate / input);
    const RunResult run = run_in(separate.path(), MOSAIKO_BIN, {keyword, "pic.pcx"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* output : outputs)
        EXPECT_EQ(read_bytes(dir / output), read_bytes(separate / output)) << output;
}

TEST(Watch, ConvertsEachChangeAndKeepsWatchingAfterARefusal) {
    TempDir dir;
    const TestPicture first = tiled_picture(2, 2, {1, 2, 2, 3});
    write_bytes(dir / "pic.pcx", pcx_file(first, false));
    RunningProgram run(dir.path(), MOSAIKO_BIN, {"--watch", "BATCH6", "pic.pcx"});

    expect_conversion(next_line(run), "3 tiles, ok");
    EXPECT_EQ(read_bytes(dir / "map.g"), expected_output(first).map_g);

    // Written in place: a width that is no multiple of 8 is refused, and the watch goes on.
    TestPicture refused{12, 8, std::vector<uint8_t>(12 * 8, 1), first.colours};
    write_bytes(dir / "pic.pcx", pcx_file(refused, false));
    EXPECT_EQ(next_line(run), "oops");
    expect_conversion(next_line(run), "refused");

    const TestPicture last = tiled_picture(3, 1, {4, 5, 4});
    save_by_rename(dir / "pic.pcx", pcx_file(last, true));
    expect_conversion(next_line(run), "2 tiles, ok");
    expect_separate_run_outputs(dir, "BATCH6", {"pic.pcx"});

    run.send(SIGINT);
    EXPECT_EQ(run.wait(bound), 0);
    EXPECT_EQ(run.next_line(0s), std::nullopt) << "a conversion nobody asked for";
    EXPECT_NE(run.err().find("mosaiko: pic.pcx: width 12"), std::string::npos) << run.err();
}

// A conversion that ends in an error report leaves nothing behind for the next one.
TEST(Watch, KeepsWatchingAfterAnErrorReport) {
    TempDir dir;
    std::vector<int> ids(26 * 5);
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = int(i);
    // 130 distinct tiles make a scratch file of 16640 bytes, past the limit.
    write_bytes(dir / "pic.pcx", pcx_file(tiled_picture(26, 5, ids), true));
    RunningProgram run(dir.path(), MOSAIKO_BIN, {"--watch", "BATCH6", "pic.pcx"},
                       {.file_size_limit = 16384});
    expect_conversion(next_line(run), "failed");

    save_by_rename(dir / "pic.pcx", pcx_file(tiled_picture(2, 2, {1, 2, 2, 3}), false));
    expect_conversion(next_line(run), "3 tiles, ok");
    expect_separate_run_outputs(dir, "BATCH6", {"pic.pcx"});
    run.send(SIGINT);
    EXPECT_EQ(run.wait(bound), 0);
    EXPECT_NE(run.err().find("Disk full"), std::string::npos) << run.err();
}

// BATCH5 reads blocks.g and writes it again: its own write is no change, a user's is.
TEST(Watch, SeededConversionFollowsBlocksGButNotItsOwnWrites) {
    TempDir dir;
    write_bytes(dir / "pic.pcx", pcx_file(tiled_picture(2, 1, {1, 2}), false));
    write_bytes(dir / "blocks.g", blocks_file({pattern_tile(7)}));
    RunningProgram run(dir.path(), MOSAIKO_BIN, {"--watch", "BATCH5", "pic.pcx"});
    expect_conversion(next_line(run), "3 tiles, ok");

    save_by_rename(dir / "blocks.g", blocks_file({pattern_tile(8), pattern_tile(9)}));
    expect_conversion(next_line(run), "4 tiles, ok");
    const WorkingOutput expected =
        expected_output(tiled_picture(2, 1, {1, 2}), {pattern_tile(8), pattern_tile(9)});
    EXPECT_EQ(read_bytes(dir / "blocks.g"), expected.blocks_g);
    EXPECT_EQ(read_bytes(dir / "map.g"), expected.map_g);
    // Each conversion writes blocks.g: were that a change, a line would follow within the
    // tenth of a second a burst takes to settle.
    EXPECT_EQ(run.next_line(1s), std::nullopt) << "its own blocks.g started a conversion";
    run.send(SIGTERM);
    EXPECT_EQ(run.wait(bound), 0);
}

TEST(Watch, NeedsABatchKeyword) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--watch"}, {"--watch", "LOAD6", "pic.pcx"}}) {
        TempDir dir;
        const RunResult run = run_in(dir.path(), MOSAIKO_BIN, args);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.starts_with("mosaiko: --watch needs BATCH5 or BATCH6\nUsage: "))
            << run.err;
    }
}

}  // namespace
