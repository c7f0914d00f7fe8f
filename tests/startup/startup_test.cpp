// Start-up: keywords, the menu answer, and what an interactive start shows.
#include <gtest/gtest.h>

#include "editor/startup.h"
#include "test_support.h"

namespace {

struct KeywordCase {
    const char* tail;
    bool found;
    ImportPath path;
    Word batch_mode;
    const char* name;
};

TEST(ReadKeyword, KeywordsAndNames) {
    const KeywordCase cases[] = {
        {"BATCH5PIC.PCX", true, ImportPath::pcx_seeded, 5, "PIC.PCX"},
        {"BATCH6 ABCDEFGH.PCX", true, ImportPath::pcx_fresh, 6, "ABCDEFGH.PCX"},
        {"BATCH6 A-LONG-PICTURE-NAME.PCX", true, ImportPath::pcx_fresh, 6,
         "A-LONG-PICTURE-NAME.PCX"},
        {"LOAD5", true, ImportPath::pcx_seeded, 0, ""},
        {"LOAD55", true, ImportPath::pcx_seeded, 0, "5"},
        {"LOAD6  SUB/PIC.PCX", true, ImportPath::pcx_fresh, 0, "SUB/PIC.PCX"},
        {"BATCH", false, {}, 0, ""},
        {"LOAD7X", false, {}, 0, ""},
        {"", false, {}, 0, ""},
    };
    for (const KeywordCase& c : cases) {
        SCOPED_TRACE(c.tail);
        auto keyword = read_keyword(c.tail);
        ASSERT_EQ(keyword.has_value(), c.found);
        if (!c.found) continue;
        EXPECT_EQ(keyword->path, c.path);
        EXPECT_EQ(keyword->batch_mode, c.batch_mode);
        EXPECT_EQ(keyword->file_name, c.name);
    }
}

TEST(MenuChoice, WholeAnswersOnly) {
    EXPECT_EQ(menu_choice("1"), ImportPath::working_set_asked);
    EXPECT_EQ(menu_choice("3"), ImportPath::working_set);
    EXPECT_EQ(menu_choice("4"), ImportPath::bmp_seeded);
    EXPECT_EQ(menu_choice("5"), ImportPath::pcx_seeded);
    EXPECT_EQ(menu_choice("6"), ImportPath::pcx_fresh);
    for (const char* other : {"2", "", "x", "7", "11", "6 "})
        EXPECT_EQ(menu_choice(other), ImportPath::bmp_fresh) << other;
}

// Pixels of one text row drawn in a colour other than 0.
int lit_pixels(const ScreenShot& shot, int row, int colour) {
    int n = 0;
    for (int y = 8 * (row - 1); y < 8 * row; ++y)
        for (int x = 0; x < 320; ++x) n += shot.at(x, y) == colour;
    return n;
}

TEST(StartUp, MenuShownInDefaultTextColourWithUiColours) {
    TempDir dir;
    write_text(dir / "keys", "");
    RunResult r = run_in(dir.path(), MOSAIKO_BIN, {},
                         {{"MOSAIKO_KEYS", (dir / "keys").string()},
                          {"MOSAIKO_SCREEN", (dir / "screen.png").string()}});
    ASSERT_EQ(r.status, 0) << r.err;
    ScreenShot shot = read_screen_png(dir / "screen.png");
    for (int row = 1; row <= 7; ++row) EXPECT_GT(lit_pixels(shot, row, 15), 4) << row;
    EXPECT_EQ(lit_pixels(shot, 8, 15), 0);
    const std::array<uint8_t, 3> ui[] = {{0, 0, 0},     {121, 121, 121}, {243, 243, 243},
                                         {255, 0, 0},   {0, 0, 255},     {0, 255, 0},
                                         {255, 0, 255}};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(shot.palette[200 + i], ui[i]) << 200 + i;
}

TEST(StartUp, MissingFolderReportsPathNotFound) {
    TempDir dir;
    RunResult r = run_in(dir.path(), MOSAIKO_BIN, {"BATCH6NOSUCHDIR/PIC.PCX"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Path not found in module MOSAIKO  at address "), std::string::npos)
        << r.err;
}

}  // namespace
