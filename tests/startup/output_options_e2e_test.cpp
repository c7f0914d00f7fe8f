// Where a run's files go and what it says: -o DIR, names as the user typed them, -q.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "picture_files.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// Every file under the folder, as paths relative to it.
std::set<std::string> files_under(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_directory()) names.insert(fs::relative(entry.path(), folder).string());
    return names;
}

const std::set<std::string> batch_outputs = {"map.g", "blocks.g",    "blocks.t", "map.t",
                                             "pal.g", "gblocks.tmp", "gmap.tmp"};

std::set<std::string> under(const std::string& folder, const std::set<std::string>& names) {
    std::set<std::string> paths;
    for (const std::string& name : names) paths.insert(folder + "/" + name);
    return paths;
}

// A batch run with -o writes all seven files into the folder it makes, parents included,
// and reads the working set (BATCH5's blocks.g) from there; the current folder keeps only
// the picture. A blocks.g in the current folder is not the one read.
TEST(OutputFolder, BatchRunWritesAndReadsOnlyThere) {
    const TestPicture picture = tiled_picture(3, 2, {1, 2, 1, 4, 5, 2});
    const std::vector<Tile> seed = {pattern_tile(9), pattern_tile(4)};
    TempDir dir;
    write_bytes(dir / "pic.pcx", pcx_file(picture, true));
    fs::create_directories(dir / "level/one");
    write_bytes(dir / "level/one/blocks.g", blocks_file(seed));
    write_bytes(dir / "blocks.g", blocks_file({pattern_tile(1)}));
    const Bytes decoy = read_bytes(dir / "blocks.g");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"-o", "level/one", "BATCH5", "pic.pcx"},
             {"--output-dir=level/one", "batch5pic.pcx"},
         }) {
        const RunResult run = run_in(dir.path(), MOSAIKO_BIN, args);
        ASSERT_EQ(run.status, 0) << run.err;
        const WorkingOutput expected = expected_output(picture, seed);
        EXPECT_EQ(read_bytes(dir / "level/one/map.g"), expected.map_g);
        EXPECT_EQ(read_bytes(dir / "level/one/map.t"), expected.map_t);
        EXPECT_EQ(read_bytes(dir / "level/one/pal.g"), expected.pal_g);
        // A second run seeds from the first run's blocks.g, which already holds the picture.
        write_bytes(dir / "level/one/blocks.g", blocks_file(seed));
    }
    std::set<std::string> expected = under("level/one", batch_outputs);
    expected.insert({"pic.pcx", "blocks.g"});
    EXPECT_EQ(files_under(dir.path()), expected);
    EXPECT_EQ(read_bytes(dir / "blocks.g"), decoy);

    const RunResult fresh = run_in(dir.path(), MOSAIKO_BIN, {"-o", "a/b/c", "BATCH6pic.pcx"});
    ASSERT_EQ(fresh.status, 0) << fresh.err;
    EXPECT_EQ(read_bytes(dir / "a/b/c/blocks.g"), expected_output(picture).blocks_g);
}

// An editing session with -o: the saves, exports, walk map, region and snapshot keys all
// write into the folder.
TEST(OutputFolder, EditingSessionWritesThere) {
    TempDir dir;
    write_bytes(dir / "pic.pcx", pcx_file(tiled_picture(2, 2, {1, 2, 3, 4}), false));
    // Saves and exports; the region corners and their save; Walk mode's save; the snapshot.
    write_text(dir / "keys", "45789*v{Right}{Down}bcMMM4x");
    const RunResult run = run_in(dir.path(), MOSAIKO_BIN, {"-o", "out", "LOAD6pic.pcx"},
                                 {{"MOSAIKO_KEYS", (dir / "keys").string()}});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::set<std::string> in_dir = files_under(dir.path());
    EXPECT_TRUE(std::all_of(in_dir.begin(), in_dir.end(), [](const std::string& name) {
        return name == "pic.pcx" || name == "keys" || name.starts_with("out/") ||
               name.starts_with(".state/");
    })) << testing::PrintToString(in_dir);
    for (const char* name : {"map.g", "blocks.g", "blocks.t", "map.t", "pal.g", "rawmap.t"})
        EXPECT_TRUE(fs::exists(dir / "out" / name)) << name;
}

// A folder that cannot be made is an error report naming it, status 2, and nothing written.
TEST(OutputFolder, FolderThatCannotBeMadeIsAnError) {
    TempDir dir;
    write_bytes(dir / "pic.pcx", pcx_file(tiled_picture(1, 1, {1}), false));
    write_text(dir / "taken", "a file, not a folder");
    for (const std::string& folder : {std::string("taken"), std::string("taken/sub")}) {
        const RunResult run = run_in(dir.path(), MOSAIKO_BIN, {"-o", folder, "BATCH6pic.pcx"});
        EXPECT_EQ(run.status, 2) << folder;
        EXPECT_NE(run.err.find("Path/File access error"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("\nmosaiko: " + folder + ": "), std::string::npos) << run.err;
        EXPECT_EQ(files_under(dir.path()), (std::set<std::string>{"pic.pcx", "taken"}));
    }
}

// A bare preview name goes into the output folder; one with a folder of its own is taken
// from the current folder. The name is used exactly: LEVEL.PNG beside the user's level.png
// is a new file, and level.png keeps its bytes.
TEST(OutputFolder, PreviewFollowsTheFolderAndItsExactName) {
    TempDir dir;
    TestPicture picture = tiled_picture(2, 1, {1, 2});
    write_bytes(dir / "pic.pcx", pcx_file(picture, false));
    fs::create_directory(dir / "maps");
    fs::create_directory(dir / "out");
    const Bytes users = {'m', 'i', 'n', 'e'};
    write_bytes(dir / "level.png", users);
    write_bytes(dir / "out/level.png", users);
    struct Case {
        std::vector<std::string> args;
        const char* written;
    };
    for (const Case& c : std::vector<Case>{
             {{"-o", "out", "--preview", "p.png", "BATCH6pic.pcx"}, "out/p.png"},
             {{"-o", "out", "--preview", "maps/p.png", "BATCH6pic.pcx"}, "maps/p.png"},
             {{"--preview", "LEVEL.PNG", "BATCH6pic.pcx"}, "LEVEL.PNG"},
             {{"-o", "out", "--preview=LEVEL.PNG", "BATCH6pic.pcx"}, "out/LEVEL.PNG"},
         }) {
        const RunResult run = run_in(dir.path(), MOSAIKO_BIN, c.args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(read_indexed_png(dir / c.written).width, 16) << c.written;
    }
    EXPECT_EQ(read_bytes(dir / "level.png"), users);
    EXPECT_EQ(read_bytes(dir / "out/level.png"), users);
    EXPECT_FALSE(fs::exists(dir / "p.png"));
}

// Messages show the picture's name as typed, while the file is still found in any case.
TEST(NamesAsTyped, MessagesAndSummaryShowTheTypedName) {
    TempDir dir;
    write_bytes(dir / "PIC.PCX", pcx_file(tiled_picture(1, 1, {1}), false));
    const RunResult found = run_in(dir.path(), MOSAIKO_BIN, {"-v", "batch6Pic.pcx"});
    ASSERT_EQ(found.status, 0) << found.err;
    EXPECT_TRUE(found.out.starts_with("Pic.pcx: 8 x 8 pixels")) << found.out;
    EXPECT_TRUE(found.err.starts_with("mosaiko: Pic.pcx: ")) << found.err;
    const RunResult missing = run_in(dir.path(), MOSAIKO_BIN, {"BATCH6", "Sub/Gone.pcx"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "mosaiko: Sub/Gone.pcx: not found\n");
}

// -q leaves only errors: no warnings and no summary, while a refusal still says why and an
// error report still prints. The files are the same as without it.
TEST(Quiet, OnlyErrorsAreShown) {
    std::vector<int> ids;
    for (int i = 0; i < 32 * 17; ++i) ids.push_back(i);  // 33 tiles overflow the bank
    const TestPicture picture = tiled_picture(32, 17, ids);
    TempDir loud, quiet;
    for (const TempDir* dir : {&loud, &quiet})
        write_bytes(*dir / "pic.pcx", pcx_file(picture, true));
    const RunResult warned = run_in(loud.path(), MOSAIKO_BIN, {"-v", "BATCH6pic.pcx"});
    ASSERT_EQ(warned.status, 0);
    EXPECT_NE(warned.err.find("palette entries 64..255"), std::string::npos);
    EXPECT_NE(warned.err.find("33 picture tiles did not fit"), std::string::npos);
    EXPECT_NE(warned.out, "");
    for (const char* quiet_option : {"-q", "--quiet"}) {
        const RunResult run =
            run_in(quiet.path(), MOSAIKO_BIN, {quiet_option, "-v", "BATCH6pic.pcx"});
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.out + run.err, "");
    }
    for (const char* name : {"map.g", "blocks.g", "blocks.t", "map.t", "pal.g"})
        EXPECT_EQ(read_bytes(quiet / name), read_bytes(loud / name)) << name;

    const RunResult refused = run_in(quiet.path(), MOSAIKO_BIN, {"-q", "BATCH6none.pcx"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "oops\n");
    EXPECT_EQ(refused.err, "mosaiko: none.pcx: not found\n");
    // With --strict a warning refuses the picture: that is an error, and -q shows it.
    const RunResult strict = run_in(quiet.path(), MOSAIKO_BIN, {"-q", "--strict", "BATCH6pic.pcx"});
    EXPECT_EQ(strict.status, 1);
    EXPECT_TRUE(strict.err.starts_with("mosaiko: pic.pcx: ")) << strict.err;
    write_text(quiet / "map.t", "");
    fs::permissions(quiet / "map.t", fs::perms::owner_read);
    const RunResult failed = run_in(quiet.path(), MOSAIKO_BIN, {"-q", "BATCH6pic.pcx"});
    if (failed.status != 0) {  // root may write a read-only file
        EXPECT_EQ(failed.status, 2);
        EXPECT_NE(failed.err.find("Path/File access error"), std::string::npos) << failed.err;
    }
}

// The same picture gives the same bytes on every run, the map preview included.
TEST(Deterministic, RepeatedRunsGiveIdenticalFiles) {
    const TestPicture picture = tiled_picture(5, 3, {1, 2, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 1, 0});
    TempDir dir;
    write_bytes(dir / "pic.pcx", pcx_file(picture, true));
    for (const char* folder : {"one", "two"}) {
        const RunResult run =
            run_in(dir.path(), MOSAIKO_BIN, {"-o", folder, "--preview", "p.png", "BATCH6pic.pcx"});
        ASSERT_EQ(run.status, 0) << run.err;
    }
    for (const std::string& name : files_under(dir / "one"))
        EXPECT_EQ(read_bytes(dir / "one" / name), read_bytes(dir / "two" / name)) << name;
    EXPECT_EQ(files_under(dir / "one"), files_under(dir / "two"));
}

}  // namespace
