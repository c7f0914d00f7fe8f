// The editor in a real window under a virtual X server: the import menu takes typed
// answers; the bundled sample is edited, saved and shown; the sprite-sheet editor takes its
// sheet from the sample and saves a slot; the title follows the editing, and closing with
// unsaved edits asks first.
#include <string>

#include "test_support.h"
#include "text_cells.h"
#include "window_run.h"

namespace {

// Screen rows above the map view; view_mismatch adds it to the sample's y.
constexpr int view_top = 9;

int map_cell(const Bytes& map_g, int column, int row) {
    // Words in rows of 128 columns, both counted from 1: column 3, row 2 is byte 2 * (128 + 2) =
    // 260, and 16384 bytes hold 64 such rows.
    return word_at(map_g, 2 * ((row - 1) * 128 + column - 1));
}

// Sample pixel (x, y) from the bottom-up BMP twin of the sample.
int sample_pixel(const Bytes& bmp, int x, int y) { return bmp[1078 + (255 - y) * 512 + x]; }

// Empty when the view shows the sample's rows first_y..199-9-31 (below the cursor frames).
std::string view_mismatch(const ScreenShot& shot, int first_y) {
    const Bytes bmp = read_bytes(SAMPLE_BMP);
    // Compares x 0..255 on rows first_y..159 and names the first differing pixel, so a failing
    // EXPECT shows where.
    for (int y = first_y; y < 160; ++y)
        for (int x = 0; x < 256; ++x)
            if (shot.at(x, y + view_top) != sample_pixel(bmp, x, y))
                return "view pixel " + std::to_string(x) + "," + std::to_string(y);
    return "";
}

// The map of the sample as imported, from a headless run.
Bytes imported_map() {
    TempDir reference;
    // A headless run in a folder of its own: the key script "4" writes map.g, which becomes the
    // reference for the window runs.
    std::filesystem::copy_file(SAMPLE_PCX, reference / "sample.pcx");
    write_text(reference / "keys.txt", "4");
    run_in(reference.path(), MOSAIKO_BIN, {"LOAD6SAMPLE.PCX"},
           {{"MOSAIKO_KEYS", (reference / "keys.txt").string()}});
    return read_bytes(reference / "map.g");
}

WindowRun editor_run(const std::string& args, const std::string& steps) {
    return WindowRun(MOSAIKO_BIN, args, steps, {SAMPLE_PCX});
}

TEST_F(WindowTest, MenuTakesTypedAnswersAndImportsTheSample) {
    WindowRun w = editor_run("",
                             "key F12\n"
                             "wait_file mosaiko-shot-001.png\n"
                             "type --delay 40 6\n"
                             "key Return\n"
                             "type --delay 40 sample.pcx\n"
                             "key Return\n"
                             "wait_title - Map - cell\n"
                             "key x\n");
    // The run itself must succeed even when the editor's status, read from status.txt, is not 0,
    // as in the refusal test.
    ASSERT_EQ(w.run.status, 0) << read_text(w.dir / "status.txt") << w.run.out << w.run.err;
    EXPECT_EQ(read_text(w.dir / "status.txt"), "status 0\n");
    EXPECT_EQ(read_text(w.dir / "program.err"), "");
    // The F12 shot is taken while the menu waits for its first answer.
    const ScreenShot menu = read_screen_png(w.dir / "mosaiko-shot-001.png");
    const auto at = [&](int x, int y) { return menu.at(x, y); };
    EXPECT_EQ(text_mismatch(at, 1, 1, "1. map+blocks+pal", 15), "");
    EXPECT_EQ(text_mismatch(at, 6, 1, "6. PCX file", 15), "");
    EXPECT_EQ(text_mismatch(at, 7, 1, "? ", 15), "");
    // After the import the view is compared with the sample from its row 24 down.
    EXPECT_EQ(view_mismatch(read_screen_png(w.dir / "end.png"), 24), "");
}

TEST_F(WindowTest, EditsTheSampleSavesAndShowsTheMapView) {
    const Bytes imported = imported_map();

    // Right, Right, Down moves the cursor from cell (1,1) to (3,2); "=" raises that tile, "4"
    // writes map.g and F12 takes the shot.
    WindowRun w = editor_run("LOAD6SAMPLE.PCX",
                             "key --delay 60 Right Right Down equal 4 F12\n"
                             "wait_file mosaiko-shot-001.png\n"
                             "key x\n");
    ASSERT_EQ(w.run.status, 0) << read_text(w.dir / "status.txt") << w.run.out << w.run.err;
    EXPECT_EQ(read_text(w.dir / "status.txt"), "status 0\n");
    EXPECT_EQ(read_text(w.dir / "program.err"), "");

    const Bytes saved = read_bytes(w.dir / "map.g");
    ASSERT_EQ(saved.size(), 16384u);
    // The tile number wraps at 512: 511 becomes 0.
    EXPECT_EQ(map_cell(saved, 3, 2), (map_cell(imported, 3, 2) + 1) % 512);
    // The neighbour on the right stays as imported.
    EXPECT_EQ(map_cell(saved, 4, 2), map_cell(imported, 4, 2));

    // The screenshots show the sample in the view, below the edited cell, and the frame.
    for (const char* shot_name : {"mosaiko-shot-001.png", "end.png"}) {
        const ScreenShot shot = read_screen_png(w.dir / shot_name);
        EXPECT_EQ(view_mismatch(shot, 40), "") << shot_name;
        EXPECT_EQ(shot.at(16, 17), 202) << shot_name;  // the cursor frame on cell (2, 1)
    }
}

TEST_F(WindowTest, SpriteEditorGrabsTheSampleChangesAPixelAndSavesASlot) {
    // "s", "6": the sheet from the screen; "=" on its first pixel; "z", "1": slot 1; "q", "x".
    WindowRun w = editor_run("LOAD6SAMPLE.PCX", "key --delay 60 s 6 equal z 1 q x\n");
    ASSERT_EQ(w.run.status, 0) << read_text(w.dir / "status.txt") << w.run.out << w.run.err;
    EXPECT_EQ(read_text(w.dir / "status.txt"), "status 0\n");
    EXPECT_EQ(read_text(w.dir / "program.err"), "");

    // The sheet is the 32 x 32 square at the view's top left.
    const Bytes bmp = read_bytes(SAMPLE_BMP);
    const Bytes sheet = read_bytes(w.dir / "spr.g1");
    // 2048 bytes are 1024 words, 32 x 32 pixels of 4-bit colour numbers.
    ASSERT_EQ(sheet.size(), 2048u);
    const int first = sample_pixel(bmp, 0, 0) & 15;
    // Only the low 4 bits of the sample count; "=" adds one but stops at 15.
    EXPECT_EQ(word_at(sheet, 0), first < 15 ? first + 1 : 15);
    // The rest of the first row, columns 2 to 16, stays as grabbed.
    for (int c = 2; c <= 16; ++c)
        EXPECT_EQ(word_at(sheet, 2 * (c - 1)), sample_pixel(bmp, c - 1, 0) & 15) << c;
    for (int r = 0; r < 16; ++r)  // quarter 3, column 16: sheet pixel (31, 16 + r)
        EXPECT_EQ(word_at(sheet, 1536 + 32 * r + 30), sample_pixel(bmp, 31, 16 + r) & 15) << r;
}

// A refused picture stays on the screen, with its reason under "oops" and "refused" in the
// title, until a key is pressed or the window is closed; either way the run ends with the
// refusal's status.
TEST_F(WindowTest, RefusalShowsItsReasonUntilAKeyOrTheClose) {
    const std::string reason =
        "mosaiko: X.PNG: PNG colour type 2 (RGB): the editor works on palette indices and "
        "needs an indexed PNG (colour type 3)";
    // The reason wrapped between words to the 40 columns, from text row 2.
    const std::string rows[] = {"oops", "mosaiko: X.PNG: PNG colour type 2 (RGB):",
                                "the editor works on palette indices and ",
                                "needs an indexed PNG (colour type 3)"};
    // The same refusal ends once by a key and once by closing the window.
    for (const char* last_step : {"key space", "close"}) {
        SCOPED_TRACE(last_step);
        WindowRun w(MOSAIKO_BIN, "LOAD6X.PNG",
                    std::string("wait_title ^mosaiko - X\\.PNG - refused$\n"
                                "key F12\n"
                                "wait_file mosaiko-shot-001.png\n") +
                        last_step + "\n",
                    {TEST_DATA_DIR "/golden/refused_png_rgb/X.PNG"});
        ASSERT_EQ(w.run.status, 0) << w.run.out << w.run.err;
        // The window run succeeds while the editor's own status, in status.txt, is 1.
        EXPECT_EQ(read_text(w.dir / "status.txt"), "status 1\n");
        // program.err holds the whole reason on one line, unwrapped.
        EXPECT_EQ(read_text(w.dir / "program.err"), reason + "\n");
        const ScreenShot shot = read_screen_png(w.dir / "mosaiko-shot-001.png");
        const auto at = [&](int x, int y) { return shot.at(x, y); };
        for (int row = 1; row <= 4; ++row)
            EXPECT_EQ(text_mismatch(at, row, 1, rows[row - 1], 15), "") << "row " << row;
        // Row 5 must be blank, so the wrapped reason ends on row 4.
        EXPECT_EQ(text_mismatch(at, 5, 1, std::string(40, ' '), 15), "");
    }
}

TEST_F(WindowTest, TitleShowsThePictureModeCellTileUnsavedEditsAndWhatWasWritten) {
    // The tile under cell (2,1) as imported, for the expected titles.
    const int tile = map_cell(imported_map(), 2, 1);
    const std::string cell = " - Map - cell 2,1 tile " + std::to_string(tile) + " - ";
    // Each wait_title pattern is a regular expression, and "\\." in the C++ string matches a
    // literal dot. The "*" after the name marks unsaved edits: after "=" the title shows tile + 1,
    // "4" writes map.g and clears the mark, ctrl+z brings back the imported tile with the mark
    // again, and ctrl+shift+z redoes before F12.
    WindowRun w =
        editor_run("LOAD6SAMPLE.PCX",
                   "wait_title ^mosaiko - SAMPLE\\.PCX - Map - cell 1,1 tile\n"
                   "key Right\n"
                   "wait_title ^mosaiko - SAMPLE\\.PCX" +
                       cell +
                       "[0-9]+ tiles$\n"
                       "key equal\n"
                       "wait_title ^mosaiko - SAMPLE\\.PCX\\* - Map - cell 2,1 tile " +
                       std::to_string(tile + 1) +
                       " - \n"
                       "key 4\n"
                       "wait_title ^mosaiko - SAMPLE\\.PCX - .* - wrote map\\.g$\n"
                       "key ctrl+z\n"
                       "wait_title ^mosaiko - SAMPLE\\.PCX\\*" +
                       cell +
                       "\n"
                       "key ctrl+shift+z F12\n"
                       "wait_title ^mosaiko - SAMPLE\\.PCX - .* - wrote mosaiko-shot-001\\.png$\n"
                       "key w\n"
                       "wait_title - Walk - cell 1,1 tile\n"
                       "key x\n");
    ASSERT_EQ(w.run.status, 0) << read_text(w.dir / "status.txt") << w.run.out << w.run.err;
    EXPECT_EQ(read_text(w.dir / "status.txt"), "status 0\n");
    EXPECT_EQ(read_text(w.dir / "program.err"), "");
}

TEST_F(WindowTest, ClosingWithUnsavedEditsAsksAndQuitWithoutSavingLeavesARescueCopy) {
    const Bytes imported = imported_map();
    // The first close is cancelled with Escape and editing goes on at cell (2,1); the second close
    // is answered with the dialog's middle button, quitting without a save.
    WindowRun w = editor_run("LOAD6SAMPLE.PCX",
                             "wait_title - cell 1,1 tile\n"
                             "key equal\n"
                             "wait_title SAMPLE\\.PCX\\* - \n"
                             "close\n"
                             "dialog_key Escape\n"
                             "key Right equal\n"
                             "wait_title \\* - Map - cell 2,1 tile " +
                                 std::to_string(map_cell(imported, 2, 1) + 1) +
                                 " - \n"
                                 "close\n"
                                 "dialog_middle\n");
    ASSERT_EQ(w.run.status, 0) << read_text(w.dir / "status.txt") << w.run.out << w.run.err;
    EXPECT_EQ(read_text(w.dir / "status.txt"), "status 0\n");
    // Nothing is written to the run's folder.
    EXPECT_FALSE(std::filesystem::exists(w.dir / "map.g"));
    const std::string err = read_text(w.dir / "program.err");
    const std::string rescued = "mosaiko: unsaved edits rescued in ";
    ASSERT_EQ(err.rfind(rescued, 0), 0u) << err;
    const std::filesystem::path folder =
        err.substr(rescued.size(), err.size() - rescued.size() - 1);
    EXPECT_EQ(folder.parent_path(), w.dir / ".state/mosaiko/rescue");
    const Bytes map = read_bytes(folder / "map.g");
    ASSERT_EQ(map.size(), 16384u);
    // Both edits, each one tile up, are in the rescue copy.
    EXPECT_EQ(map_cell(map, 1, 1), map_cell(imported, 1, 1) + 1);
    EXPECT_EQ(map_cell(map, 2, 1), map_cell(imported, 2, 1) + 1);
}

TEST_F(WindowTest, SaveInTheCloseDialogWritesMapTilesAndPalette) {
    const Bytes imported = imported_map();
    // Return in the close dialog saves, so map, tiles and palette are written before the program
    // ends.
    WindowRun w = editor_run("LOAD6SAMPLE.PCX",
                             "wait_title - cell 1,1 tile\n"
                             "key equal\n"
                             "wait_title SAMPLE\\.PCX\\* - \n"
                             "close\n"
                             "dialog_key Return\n");
    ASSERT_EQ(w.run.status, 0) << read_text(w.dir / "status.txt") << w.run.out << w.run.err;
    EXPECT_EQ(read_text(w.dir / "status.txt"), "status 0\n");
    EXPECT_EQ(read_text(w.dir / "program.err"), "");
    const Bytes map = read_bytes(w.dir / "map.g");
    ASSERT_EQ(map.size(), 16384u);
    EXPECT_EQ(map_cell(map, 1, 1), map_cell(imported, 1, 1) + 1);
    EXPECT_TRUE(std::filesystem::exists(w.dir / "blocks.g"));
    EXPECT_EQ(read_bytes(w.dir / "pal.g").size(), 128u);
    // A save leaves no rescue copy, so no state folder is made.
    EXPECT_FALSE(std::filesystem::exists(w.dir / ".state"));
}

}  // namespace
