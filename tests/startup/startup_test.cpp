// Start-up: keywords, the menu answer, what an interactive start shows, the batch hand-over.
#include "editor/startup/startup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "editor/startup/batch_summary.h"
#include "io_fixture.h"
#include "picture_files.h"
#include "test_support.h"
#include "text_cells.h"

namespace {

// One row of the keyword table: a command-line tail, whether read_keyword accepts it, and the
// import path, batch mode and file name it must give; the last three are checked only for accepted
// tails.
struct KeywordCase {
    const char* tail;
    bool found;
    ImportPath path;
    Word batch_mode;
    const char* name;
};

TEST(ReadKeyword, KeywordsAndNames) {
    // Traced from the rows: "BATCH5PIC.PCX" gives pcx_seeded, mode 5, name "PIC.PCX"; only one
    // digit is read, so "LOAD55" names "5"; spaces before the name are dropped but inner ones
    // kept; LOAD always leaves the mode 0; case does not matter; a missing or out-of-range digit
    // is refused.
    const KeywordCase cases[] = {
        {"BATCH5PIC.PCX", true, ImportPath::pcx_seeded, 5, "PIC.PCX"},
        {"BATCH6 ABCDEFGH.PCX", true, ImportPath::pcx_fresh, 6, "ABCDEFGH.PCX"},
        {"BATCH6 A-LONG-PICTURE-NAME.PCX", true, ImportPath::pcx_fresh, 6,
         "A-LONG-PICTURE-NAME.PCX"},
        {"LOAD5", true, ImportPath::pcx_seeded, 0, ""},
        {"LOAD55", true, ImportPath::pcx_seeded, 0, "5"},
        {"LOAD6  SUB/PIC.PCX", true, ImportPath::pcx_fresh, 0, "SUB/PIC.PCX"},
        {"batch6nodir/x.pcx", true, ImportPath::pcx_fresh, 6, "nodir/x.pcx"},
        {"Load5 My Pic.pcx", true, ImportPath::pcx_seeded, 0, "My Pic.pcx"},
        {"BATCH", false, {}, 0, ""},
        {"LOAD7X", false, {}, 0, ""},
        {"", false, {}, 0, ""},
    };
    for (const KeywordCase& c : cases) {
        SCOPED_TRACE(c.tail);
        auto keyword = read_keyword(c.tail);
        // ASSERT_EQ ends the whole test at the first case whose acceptance differs, so the
        // dereferences below never touch an empty optional.
        ASSERT_EQ(keyword.has_value(), c.found);
        if (!c.found) continue;
        EXPECT_EQ(keyword->path, c.path);
        EXPECT_EQ(keyword->batch_mode, c.batch_mode);
        EXPECT_EQ(keyword->file_name, c.name);
    }
}

// Only these exact answers choose a path; "2", an empty answer, "11" and even "6 " with a trailing
// space all fall to bmp_fresh.
TEST(MenuChoice, WholeAnswersOnly) {
    EXPECT_EQ(menu_choice("1"), ImportPath::working_set_asked);
    EXPECT_EQ(menu_choice("3"), ImportPath::working_set);
    EXPECT_EQ(menu_choice("4"), ImportPath::bmp_seeded);
    EXPECT_EQ(menu_choice("5"), ImportPath::pcx_seeded);
    EXPECT_EQ(menu_choice("6"), ImportPath::pcx_fresh);
    for (const char* other : {"2", "", "x", "7", "11", "6 "})
        EXPECT_EQ(menu_choice(other), ImportPath::bmp_fresh) << other;
}

TEST(StartUp, MenuShownInDefaultTextColourWithUiColours) {
    TempDir dir;
    write_text(dir / "keys", "");
    // An empty key file gives the menu no answer; the run must still end with status 0 and leave
    // its screen at the path MOSAIKO_SCREEN names.
    RunResult r = run_in(dir.path(), MOSAIKO_BIN, {},
                         {{"MOSAIKO_KEYS", (dir / "keys").string()},
                          {"MOSAIKO_SCREEN", (dir / "screen.png").string()}});
    ASSERT_EQ(r.status, 0) << r.err;
    ScreenShot shot = read_screen_png(dir / "screen.png");
    const auto at = [&](int x, int y) { return shot.at(x, y); };
    const char* rows[] = {
        "1. map+blocks+pal",
        "2. BMP file",
        "3. default junk",
        "4. load BMP file and use blocks.g",
        "5. load PCX file and use blocks.g",
        "6. PCX file",
        "? ",
    };
    // The seven menu lines sit on text rows 1 to 7 from column 1, drawn in colour 15;
    // text_mismatch returns an empty string on a match.
    for (int row = 1; row <= 7; ++row)
        EXPECT_EQ(text_mismatch(at, row, 1, rows[row - 1], 15), "") << row;
    const std::array<uint8_t, 3> ui[] = {{0, 0, 0},   {121, 121, 121}, {243, 243, 243}, {255, 0, 0},
                                         {0, 0, 255}, {0, 255, 0},     {255, 0, 255}};
    // Palette slots 200 to 206 must hold the interface colours in exactly this order.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(shot.palette[200 + i], ui[i]) << 200 + i;
}

// The batch saves run in a fixed order: with one of the five names taken by a folder, the
// run fails there, and only the files before it are written.
TEST(StartUp, BatchSavesInOrderAndNeverTouchesTheDisplay) {
    // The order the batch writes its outputs; the test depends on it.
    const char* order[] = {"map.g", "blocks.g", "blocks.t", "map.t", "pal.g"};
    for (int blocked = 0; blocked < 5; ++blocked) {
        SCOPED_TRACE(order[blocked]);
        TempDir dir;
        write_bytes(dir / "pic.pcx", pcx_file(tiled_picture(2, 2, {1, 2, 2, 3}), false));
        // A folder under an output's name makes that save fail; with blocked = 2 (blocks.t), map.g
        // and blocks.g must exist while map.t and pal.g must not.
        std::filesystem::create_directory(dir / order[blocked]);
        RunResult r = run_in(dir.path(), MOSAIKO_BIN, {"BATCH6PIC.PCX"},
                             {{"MOSAIKO_SCREEN", (dir / "screen.png").string()}});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("Path/File access error"), std::string::npos) << r.err;
        for (int i = 0; i < 5; ++i) {
            if (i == blocked) continue;
            EXPECT_EQ(std::filesystem::exists(dir / order[i]), i < blocked) << order[i];
        }
        // A batch run draws nothing, so no screenshot is ever written.
        EXPECT_FALSE(std::filesystem::exists(dir / "screen.png"));
    }
}

// A name that cannot be opened ends the run with the error report (a picture that is not
// there is a refusal instead: see the golden cases).
TEST(StartUp, UnopenableNameIsReported) {
    TempDir dir;
    write_text(dir / "keys", "");
    RunResult r =
        run_in(dir.path(), MOSAIKO_BIN, {"LOAD5"}, {{"MOSAIKO_KEYS", (dir / "keys").string()}});
    // LOAD5 with nothing after it names an empty file, which is reported rather than refused.
    EXPECT_EQ(r.status, 2);
    // Nothing behind the keyword: an empty name.
    EXPECT_TRUE(r.err.starts_with("\nBad file name in module MOSAIKO  at address ")) << r.err;
}

// A batch run and its summary in-process, with and without an output folder.
class BatchInProcess : public IoTest {
protected:
    // Every fixture starts with PIC.PCX holding the 3-by-2-tile picture below.
    BatchInProcess() { put_file("PIC.PCX", pcx_file(picture, false)); }
    // BATCH6PIC.PCX on a fresh workspace; what the summary printed.
    std::string convert() {
        // A fresh workspace per call keeps the second conversion from inheriting tiles of the
        // first.
        ws = std::make_unique<Workspace>();
        // start_batch and the summary share one set of devices; the run's outcome must equal
        // returned, and printed collects the console text.
        EXPECT_EQ(run([&](Devices& d) {
                      const ImportedPicture imported =
                          start_batch(*ws, {ImportPath::pcx_fresh, 6, "PIC.PCX"}, d);
                      print_batch_summary(*ws, imported, d.files, d.paths, d.console);
                  }),
                  returned);
        return printed;
    }

    const TestPicture picture = tiled_picture(3, 2, {1, 2, 2, 3, 0, 1});
};

TEST_F(BatchInProcess, AnOutputFolderGetsEveryFileTheCurrentOneWouldGet) {
    std::filesystem::create_directory(dir_ / "out");
    // With a folder set, all seven files, both .tmp scratch files included, land in out, and the
    // current folder keeps only the input and out itself.
    paths.folder = "out";
    const std::string summary_there = convert();
    const std::set<std::string> written = {"map.g", "blocks.g",    "blocks.t", "map.t",
                                           "pal.g", "gblocks.tmp", "gmap.tmp"};
    EXPECT_EQ(names_in("out"), written);
    EXPECT_EQ(names_in(), (std::set<std::string>{"PIC.PCX", "out"}));

    // Clearing the folder sends the same conversion to the current folder, which must print the
    // same summary and write byte-identical files.
    paths.folder.clear();
    EXPECT_EQ(convert(), summary_there);
    for (const std::string& name : written) EXPECT_EQ(file("out/" + name), file(name)) << name;
    // Both runs are also checked against an independently computed expectation, not just against
    // each other.
    const WorkingOutput expected = expected_output(picture);
    EXPECT_EQ(file("out/map.t"), expected.map_t);
    EXPECT_EQ(file("out/blocks.t"), expected.blocks_t);
}

}  // namespace
