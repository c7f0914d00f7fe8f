// The window's title as the main loop leaves it after a pass: the map cell, the palette
// entry in Palette mode, why the walk cursor is hidden, and for three seconds what an undo or
// redo changed that the screen does not show.
#include "editor_fixture.h"

namespace {

class WindowTitleTest : public EditorTest {
protected:
    WindowTitleTest() {
        ws.PictureFileName = "PIC.PCX";
        ws.TileCount = 3;
        fill_tile(ws, 1, [](int) { return 5; });
        for (int x = 1; x <= 64; ++x)
            for (int y = 1; y <= 64; ++y) ws.TileMap[x][y] = 1;
        ws.TileMap[2][3] = 3;
        ws.Palette[37] = {0, 7, 2, 5};  // red 7, green 2, blue 5: word 2 * 64 + 7 * 8 + 5
        ws.Palette[63] = {0, 7, 7, 7};
        draw_panel(ws, screen);
        history.start(ws);
        saved = SavedCopies(ws);
    }
    // The title a window shows at this time of the test's clock.
    std::string title(uint64_t at_ms) const { return backend.title.shown(at_ms); }
    std::string title() const { return title(backend.now_ms); }
};

TEST_F(WindowTitleTest, MapModeShowsTheCellUnderTheCursorAndItsTile) {
    passes({key::right, key::down, key::down});
    EXPECT_EQ(title(), "mosaiko - PIC.PCX - Map - cell 2,3 tile 3 - 3 tiles");
}

TEST_F(WindowTitleTest, PaletteModeShowsTheEntryUnderTheCursorAndItsColourWord) {
    passes({"a", key::down, key::down, key::right, key::right, key::right, key::right, key::right});
    EXPECT_EQ(title(),
              "mosaiko - PIC.PCX - Palette - entry 37 (bank 2, colour 5) word 0x0BD - "
              "3 tiles");
    pass("1");  // red 7 wraps to 0
    EXPECT_EQ(title(),
              "mosaiko - PIC.PCX* - Palette - entry 37 (bank 2, colour 5) word 0x085 - "
              "3 tiles");
    ws.PaletteCursor = {15, 3};
    pass("");
    EXPECT_EQ(title(),
              "mosaiko - PIC.PCX* - Palette - entry 63 (bank 3, colour 15) word 0x1FF - "
              "3 tiles");
}

TEST_F(WindowTitleTest, WalkModeSaysWhenTheViewHidesTheCursorAndWhichKeysBringItBack) {
    const std::string walk = "mosaiko - PIC.PCX - Walk - ";
    const struct {
        std::string key, place;
    } steps[] = {
        {"w", "cell 1,1 tile 1"},
        {"p", "cursor hidden: view on an even column, press p or o"},
        {"p", "cell 3,1 tile 1"},
        {"l", "cursor hidden: view on an even row, press 0 or l"},
        {"o", "cursor hidden: view on an even column and row, press p or o and 0 or l"},
        {"0", "cursor hidden: view on an even column, press p or o"},
        {"o", "cell 1,1 tile 1"},
    };
    for (const auto& step : steps) {
        pass(step.key);
        EXPECT_EQ(title(), walk + step.place + " - 3 tiles") << "after " << step.key;
    }
}

// The sheet is not on the main loop's screen: without the note the undo would seem to do
// nothing. The note goes after three seconds; the title stays.
TEST_F(WindowTitleTest, UndoAndRedoOfASpriteSheetStepFromTheMainLoopAreNamedForThreeSeconds) {
    // The sheet taken from the screen, then one value raised in the sprite-sheet editor.
    run_keys({"s", "6", "=", "q"});
    const std::string sprites = "mosaiko - PIC.PCX* - Sprites - cell 1,1 tile 1 - 3 tiles";
    ASSERT_EQ(title(), sprites);

    backend.now_ms = 10'000;
    pass(key::ctrl_z);
    EXPECT_EQ(title(10'000), sprites + " - undid: sprite sheet, 1 pixel");
    EXPECT_EQ(title(12'999), title(10'000));
    EXPECT_EQ(title(13'000), sprites);

    backend.now_ms = 20'000;
    pass(key::ctrl_y);
    EXPECT_EQ(title(20'000), sprites + " - redid: sprite sheet, 1 pixel");
    EXPECT_EQ(title(23'000), sprites);
}

TEST_F(WindowTitleTest, UndoNamesOnlyWhatTheScreenDoesNotShow) {
    const struct {
        std::string key, note;
    } cases[] = {
        {"=", ""},  // the map cell is redrawn
        {"g", "undid: picked value, 1 value"},
        {"v", "undid: area corners, 2 coordinates"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        backend.now_ms += 10'000;
        passes({c.key, key::ctrl_z});
        const std::string shown = title();
        const std::string base = title(backend.now_ms + 3000);
        EXPECT_EQ(shown, c.note.empty() ? base : base + " - " + c.note);
    }
}

}  // namespace
