// The region file: "n" pastes the stored region at the cursor cell, then "b" saves the
// region from the pasted first corner to the cursor. Input: four bytes choosing one
// cursor cell (view column, view row, cursor column, cursor row), then mosaiko.tmp. The
// paste runs at that cell and at the map's first and last reachable cells.
#include <optional>

#include "editor/io/region_file.h"
#include "editor/modes/map_mode.h"
#include "editor/session/saved_copies.h"
#include "editor/session/undo_history.h"
#include "editor/view/view.h"
#include "fuzz_folder.h"
#include "platform/headless_backend.h"
#include "platform/screen.h"

namespace {

struct CursorPlace {
    CellPos view, cursor;
};

Screen& screen() {
    static HeadlessBackend backend({}, "");
    static Screen screen(backend);
    return screen;
}

// A value per map cell that no paste is likely to leave by chance.
Word original(int column, int row) { return static_cast<Word>(-(column * 65 + row) - 1); }

bool in_reach(int column, int row) {
    return column >= 1 && column <= reachable_map_size && row >= 1 && row <= reachable_map_size;
}

// Every cell the paste may not reach keeps its value; the ones it reaches hold the region.
void check_paste(const Workspace& ws, const std::optional<Region>& region, CellPos at) {
    const int width = region ? region->second.column - region->first.column + 1 : 0;
    const int height = region ? region->second.row - region->first.row + 1 : 0;
    for (int x = 0; x <= Workspace::map_columns; ++x) {
        for (int y = 0; y <= Workspace::map_rows; ++y) {
            const int dx = x - at.column, dy = y - at.row;
            const bool pasted = in_reach(x, y) && dx >= 0 && dx < width && dy >= 0 && dy < height;
            const Word expected = pasted ? region->tiles[dy * width + dx] : original(x, y);
            require(ws.TileMap[x][y] == expected, "the paste changed only the region's cells");
        }
    }
}

// "b" writes the corners and the enclosed cells over the start of the file, or nothing.
void check_save(const Workspace& ws, const FileBytes& before) {
    const FileBytes after = read_file("mosaiko.tmp");
    const CellPos first = ws.RegionCorners.first, second = ws.RegionCorners.second;
    if (!is_map_region(first, second)) {
        require(after == before, "no region, no write");
        return;
    }
    FileBytes expected;
    for (int corner : {first.column, first.row, second.column, second.row})
        append_word(expected, corner);
    for (int y = first.row; y <= second.row; ++y)
        for (int x = first.column; x <= second.column; ++x) append_word(expected, ws.TileMap[x][y]);
    require(after == written_over(expected, before),
            "the saved region over the start, the old tail kept");
}

void paste_and_save(const FileBytes& region_file, CursorPlace place) {
    write_file("mosaiko.tmp", region_file);
    run_fuzz_case({}, [&](Workspace& ws, Devices& d) {
        for (int x = 0; x <= Workspace::map_columns; ++x)
            for (int y = 0; y <= Workspace::map_rows; ++y) ws.TileMap[x][y] = original(x, y);
        ws.MapView = place.view;
        ws.MapCursor = place.cursor;
        const CellPos at{static_cast<Word>(place.view.column + place.cursor.column),
                         static_cast<Word>(place.view.row + place.cursor.row)};
        const std::optional<Region> region = read_region(d.files, d.paths);
        UndoHistory history(ws);
        SavedCopies saved(ws);
        EditorContext editor{ws, screen(), d.files, d.paths, history, saved};
        map_pass(editor, "n");
        check_paste(ws, region, at);
        map_pass(editor, "b");
        check_save(ws, region_file);
    });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_folder();
    screen().init_display();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputParts input(data, size);
    const CursorPlace chosen{
        {static_cast<Word>(1 + input.byte() % 33), static_cast<Word>(1 + input.byte() % 45)},
        {static_cast<Word>(input.byte() % view_columns),
         static_cast<Word>(input.byte() % view_rows)}};
    const FileBytes region_file = input.take(input.left());
    paste_and_save(region_file, chosen);
    paste_and_save(region_file, {{1, 1}, {0, 0}});
    paste_and_save(region_file, {{33, 45}, {view_columns - 1, view_rows - 1}});
    return 0;
}
