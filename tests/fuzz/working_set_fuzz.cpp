// Working-set load followed by every save and export. Input: two little-endian words, the
// lengths of blocks.g and map.g, then blocks.g, map.g and pal.g one after the other.
#include <algorithm>

#include "editor/io/map_export.h"
#include "editor/io/tile_export.h"
#include "editor/io/working_files.h"
#include "fuzz_folder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    size_t blocks = std::min<size_t>(data[0] | data[1] << 8, size - 4);
    size_t map = std::min<size_t>(data[2] | data[3] << 8, size - 4 - blocks);
    const uint8_t* at = data + 4;
    write_file("blocks.g", at, blocks);
    write_file("map.g", at + blocks, map);
    write_file("pal.g", at + blocks + map, size - 4 - blocks - map);
    // More than 255 distinct 2 x 2 blocks is the map export's one expected failure.
    run_fuzz_case({},
                  [](Workspace& ws, Devices& d) {
                      load_working_set(ws, d, false);
                      save_map(ws, d.files, d.paths);
                      save_tiles(ws, d.files, d.paths);
                      save_palette(ws, d.files, d.paths);
                      export_tiles(ws, d.files, d.paths);
                      export_raw_map(ws, d.files, d.paths);
                      export_map(ws, d.files, d.paths, 32);
                  },
                  {"Illegal function call"});
    return 0;
}
