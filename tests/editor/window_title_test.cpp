// The window's title as the main loop leaves it after a pass: the map cell, the palette
// entry in Palette mode, why the walk cursor is hidden.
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
    std::string title() const { return backend.title.shown(backend.now_ms); }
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

}  // namespace
