// The walk file: load_walk, then save_walk with 32 rows and, after every cell changed,
// with 16. Input: walk.g.
#include "editor/io/walk_file.h"
#include "fuzz_folder.h"

namespace {

constexpr int side = 32;

// The cells 1..32 x 1..32 as walk.g holds them, row by row.
FileBytes walk_bytes(const Workspace& ws, int rows) {
    FileBytes bytes;
    for (int v = 1; v <= rows; ++v)
        for (int w = 1; w <= side; ++w) bytes.push_back(static_cast<uint8_t>(ws.WalkMap[w][v]));
    return bytes;
}

// The first 32 x rows bytes are the cells, the bytes beyond stay as they were.
void check_saved(const Workspace& ws, int rows, const FileBytes& before) {
    FileBytes expected = walk_bytes(ws, rows);
    require(read_file("walk.g") == written_over(expected, before),
            "the cells over the start, the old tail kept");
}

void load_and_save(Workspace& ws, Channels& files, const OutputPaths& paths,
                   const FileBytes& walk_file) {
    // Cells outside 1..32 x 1..32 are no part of the file.
    for (auto& column : ws.WalkMap) column.fill(-1);
    load_walk(ws, files, paths);
    for (int w = 0; w <= Workspace::map_columns; ++w) {
        for (int v = 0; v <= Workspace::map_rows; ++v) {
            const bool in_file = w >= 1 && w <= side && v >= 1 && v <= side;
            const size_t at = size_t(v - 1) * side + (w - 1);
            const int expected = !in_file ? -1 : at < walk_file.size() ? walk_file[at] : 0;
            require(ws.WalkMap[w][v] == expected, "each cell is its byte, 0 past the end");
        }
    }
    save_walk(ws, files, paths, 32);
    check_saved(ws, 32, walk_file);

    const FileBytes full = read_file("walk.g");
    for (int w = 1; w <= side; ++w)
        for (int v = 1; v <= side; ++v)
            ws.WalkMap[w][v] = static_cast<Word>(255 - ws.WalkMap[w][v]);
    save_walk(ws, files, paths, 16);
    check_saved(ws, 16, full);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FileBytes walk_file(data, data + size);
    write_file("walk.g", walk_file);
    run_fuzz_case(
        {}, [&](Workspace& ws, Devices& d) { load_and_save(ws, d.files, d.paths, walk_file); });
    return 0;
}
