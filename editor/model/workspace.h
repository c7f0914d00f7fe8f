// Everything the editor works on, created once, zero-filled, never resized. Arrays keep
// the index ranges of the file formats (tiles 0..511, pixels 1..64, map columns 1..128,
// rows 1..64); index 0 of a 1-based range is unused.
#pragma once

#include <array>
#include <cstdint>
#include <string>

using Word = int16_t;

struct CellPos {
    Word column = 0;
    Word row = 0;
};

struct Workspace {
    static constexpr int max_tile = 511;
    static constexpr int map_columns = 128;
    static constexpr int map_rows = 64;

    std::array<std::array<Word, 65>, 512> TileBank{};  // [tile 0..511][pixel 1..64]
    std::array<std::array<Word, 65>, 129> TileMap{};   // [column 1..128][row 1..64]
    std::array<std::array<Word, 65>, 129> WalkMap{};   // [column 1..128][row 1..64]
    std::array<std::array<Word, 4>, 256> Palette{};    // [entry][1 red, 2 green, 3 blue]
    std::array<Word, 1025> SpriteSheet{};              // [1..1024]
    std::array<Word, 257> SpriteCell{};                // [1..256]
    std::array<Word, 17> RowBuffer{};                  // [1..16], the sprite editor's copied row

    Word EditorMode = 0;     // 0 Map, 1 Palette, 2 Sprites, 3 Walk
    CellPos MapView{1, 1};   // origin: column 1..33, row 1..45
    CellPos MapCursor;       // view cell (Map) or walk cell (Walk)
    CellPos SavedMapCursor;  // given back by the sub-editors
    struct {
        Word colour = 0, bank = 0;
    } PaletteCursor;
    struct {
        Word x = 0, y = 0;
    } SpriteCursor;
    Word SpriteQuarter = 0;  // 0, 256, 512, 768
    Word PainterBank = 0;    // 0..3
    Word TileCount = 0;      // highest tile in use, 0..511
    Word EditTile = 0;
    Word PickedValue = 0;
    struct {
        CellPos first, second;
    } RegionCorners;
    Word BatchMode = 0;  // 0, 5 or 6
    int32_t PictureWidth = 0;
    int32_t PictureHeight = 0;
    std::string PictureFileName;
};

// The view origin runs over columns 1..33 and rows 1..45, so it reaches map columns and
// rows 1..64; nothing beyond is shown, shifted, snapshot or pasted into.
constexpr int reachable_map_size = 64;

enum EditorModes : Word { map_mode = 0, palette_mode = 1, sprites_mode = 2, walk_mode = 3 };

// UI colours: display entries owned by the editor's own drawing.
enum UiColour : int {
    ui_background = 200,
    ui_mask_set = 201,
    ui_text = 202,
    ui_walk_solid = 203,
    ui_walk_bit4 = 204,
    ui_walk_bit5 = 205,
    ui_walk_bits45 = 206,
};
