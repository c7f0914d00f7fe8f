// The example Makefile of a game's build: three pictures converted side by side by make -j3
// from one working folder, each into its own folder, then only what changed converted again.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "picture_files.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// Every file of a folder by name, with its bytes.
std::map<std::string, Bytes> contents(const fs::path& folder) {
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = read_bytes(entry.path());
    return files;
}

std::map<std::string, fs::file_time_type> times(const fs::path& folder) {
    std::map<std::string, fs::file_time_type> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = entry.last_write_time();
    return files;
}

// What converting the picture alone, in a folder of its own and without -o, leaves.
std::map<std::string, Bytes> separate_run(const std::string& name, const Bytes& picture) {
    TempDir alone;
    write_bytes(alone / name, picture);
    const RunResult run = run_in(alone.path(), MOSAIKO_BIN, {"BATCH6", name});
    EXPECT_EQ(run.status, 0) << run.err;
    fs::remove(alone / name);
    return contents(alone.path());
}

RunResult make(const TempDir& dir, const std::vector<std::string>& args) {
    std::vector<std::string> all = args;
    all.push_back(std::string("MOSAIKO=") + MOSAIKO_BIN);
    return run_in(dir.path(), MAKE_BIN, all);
}

int conversions(const std::string& make_output) {
    int count = 0;
    for (size_t at = make_output.find(MOSAIKO_BIN); at != std::string::npos;
         at = make_output.find(MOSAIKO_BIN, at + 1))
        ++count;
    return count;
}

TEST(GameBuild, ParallelConversionsInOneFolderRebuildOnlyWhatChanged) {
    // Each picture of its own size and tiles, so a file that landed in the wrong folder shows.
    std::map<std::string, Bytes> pictures = {
        {"title.pcx", pcx_file(tiled_picture(4, 2, {1, 2, 3, 4, 1, 2, 5, 6}), true)},
        {"level1.png", png_file(tiled_picture(3, 3, {7, 8, 9, 7, 8, 9, 1, 0, 1}))},
        {"level2.pcx", pcx_file(tiled_picture(2, 1, {10, 11}), false)},
    };
    TempDir dir;
    fs::copy_file(BUILD_MAKEFILE, dir / "Makefile");
    for (const auto& [name, bytes] : pictures) write_bytes(dir / name, bytes);

    const RunResult first = make(dir, {"-j3"});
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    EXPECT_EQ(conversions(first.out), 3) << first.out;
    EXPECT_EQ(first.err, "");
    for (const auto& [name, bytes] : pictures) {
        const fs::path folder = dir / fs::path(name).stem();
        EXPECT_EQ(contents(folder), separate_run(name, bytes)) << name;
    }

    // Nothing changed: nothing to do.
    EXPECT_EQ(make(dir, {"-q"}).status, 0);
    const RunResult again = make(dir, {"-j3"});
    EXPECT_EQ(conversions(again.out), 0) << again.out;

    // One picture changed after its conversion: only its folder is written again. The
    // conversion's time is set back, so the order never rests on the clock's resolution.
    const auto title_before = times(dir / "title");
    const auto level2_before = times(dir / "level2");
    pictures["level1.png"] = png_file(tiled_picture(1, 1, {12}));
    write_bytes(dir / "level1.png", pictures["level1.png"]);
    fs::last_write_time(dir / "level1/pal.g",
                        fs::last_write_time(dir / "level1.png") - std::chrono::seconds(5));
    EXPECT_NE(make(dir, {"-q"}).status, 0);
    const RunResult changed = make(dir, {"-j3"});
    ASSERT_EQ(changed.status, 0) << changed.err;
    EXPECT_EQ(conversions(changed.out), 1) << changed.out;
    EXPECT_NE(changed.out.find("-o level1 "), std::string::npos) << changed.out;
    EXPECT_EQ(times(dir / "title"), title_before);
    EXPECT_EQ(times(dir / "level2"), level2_before);
    EXPECT_EQ(contents(dir / "level1"), separate_run("level1.png", pictures["level1.png"]));
    EXPECT_EQ(make(dir, {"-q"}).status, 0);
}

}  // namespace
