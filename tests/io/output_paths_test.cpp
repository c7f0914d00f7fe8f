// Where the editor's files go: the fixed names alone or in a folder, and every reader and
// writer of them following the folder.
#include "editor/io/output_paths.h"

#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "editor/io/map_export.h"
#include "editor/io/mask_file.h"
#include "editor/io/palette_line.h"
#include "editor/io/pcx_snapshot.h"
#include "editor/io/picture_import.h"
#include "editor/io/region_file.h"
#include "editor/io/sprite_files.h"
#include "editor/io/tile_export.h"
#include "editor/io/walk_file.h"
#include "editor/io/working_files.h"
#include "io_fixture.h"

namespace {

// One row of the file table: the enumerator, the exact name output_name must give it, and whether
// the run's slot files put a key character after it.
struct NameCase {
    OutputFile file;
    const char* name;
    bool slot;  // the slot key follows the name
};

// Every OutputFile with its fixed name; the last four rows are the slot files.
constexpr NameCase name_cases[] = {
    {OutputFile::map_g, "map.g", false},
    {OutputFile::blocks_g, "blocks.g", false},
    {OutputFile::pal_g, "pal.g", false},
    {OutputFile::blocks_t, "blocks.t", false},
    {OutputFile::map_t, "map.t", false},
    {OutputFile::rawmap_t, "rawmap.t", false},
    {OutputFile::walk_g, "walk.g", false},
    {OutputFile::pal_l, "pal.l", false},
    {OutputFile::g_pcx, "g.pcx", false},
    {OutputFile::mosaiko_tmp, "mosaiko.tmp", false},
    {OutputFile::gblocks_tmp, "gblocks.tmp", false},
    {OutputFile::gmap_tmp, "gmap.tmp", false},
    {OutputFile::spr_g, "spr.g", true},
    {OutputFile::spr_t, "spr.t", true},
    {OutputFile::gbablk32_t, "gbablk32.t", true},
    {OutputFile::mask_g, "mask.g", true},
};
// The row count must be mask_g's value plus one, so a new enumerator at or below mask_g stops the
// build until it gets a row; this covers every file only while mask_g is the highest enumerator
// and the values count up from zero.
static_assert(std::size(name_cases) == size_t(OutputFile::mask_g) + 1, "every file");

// A default OutputPaths gives the bare name, and a folder is prefixed with one slash, its space
// kept as typed. slot_path appends the key with no separator for every row, including the fixed
// files: "map.g" and '7' give "map.g7".
TEST(OutputPaths, NoFolderGivesTheBareNamesAFolderHoldsThem) {
    const OutputPaths here;
    const OutputPaths there{"out/run 1"};
    for (const NameCase& c : name_cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        EXPECT_EQ(output_name(c.file), name);
        EXPECT_EQ(here.path(c.file), name);
        EXPECT_EQ(there.path(c.file), "out/run 1/" + name);
        EXPECT_EQ(here.slot_path(c.file, '7'), name + "7");
        EXPECT_EQ(there.slot_path(c.file, 'a'), "out/run 1/" + name + "a");
    }
}

// A name the user gives for the run to write goes into the folder unless it has a folder.
TEST(OutputPaths, NamedFileLiesInTheFolderUnlessItNamesItsOwn) {
    // The folder set in OutputPaths, the name as the user types it, and the path named must
    // return.
    struct Case {
        const char* folder;
        const char* name;
        const char* path;
    };
    // An empty folder leaves the name alone; "out" prefixes a bare name and keeps its case. A name
    // holding any slash (a subfolder, "./" or an absolute path) is returned unchanged.
    for (const Case& c : std::vector<Case>{
             {"", "Level.PNG", "Level.PNG"},
             {"out", "Level.PNG", "out/Level.PNG"},
             {"out", "maps/level.png", "maps/level.png"},
             {"out", "./level.png", "./level.png"},
             {"out", "/tmp/level.png", "/tmp/level.png"},
         })
        EXPECT_EQ(OutputPaths{c.folder}.named(c.name), c.path) << c.folder << " " << c.name;
}

// Creates "out" inside the temporary folder, which IoTest has already made current, so the
// relative folder name resolves there.
class OutputFolder : public IoTest {
protected:
    OutputFolder() {
        std::filesystem::create_directory(dir_ / "out");
        paths.folder = "out";
    }
};

// Every file of the table written and read back: the current folder keeps only the picture
// (a read of a missing file would create it there).
TEST_F(OutputFolder, EveryFileIsWrittenAndReadThere) {
    // The only file of the current folder: an uncompressed 2x2-tile PCX whose ids 1, 2, 2, 3
    // repeat a tile.
    put_file("PIC.PCX", pcx_file(tiled_picture(2, 2, {1, 2, 2, 3}), false));
    ws->PictureFileName = "PIC.PCX";
    const char slot = '1';
    // Every writer runs before any reader, so each read finds its file in "out". A reader that
    // used a bare name would leave a new file in the current folder, and the check on the current
    // folder would fail.
    ASSERT_EQ(run([&](Devices& d) {
                  import_picture(*ws, d, {.own_format = PictureFormat::pcx});
                  save_map(*ws, d.files, d.paths);
                  save_tiles(*ws, d.files, d.paths);
                  save_palette(*ws, d.files, d.paths);
                  export_tiles(*ws, d.files, d.paths);
                  export_map(*ws, d.files, d.paths, 32);
                  export_raw_map(*ws, d.files, d.paths);
                  save_walk(*ws, d.files, d.paths, 32);
                  save_palette_line(*ws, d.files, d.paths, 0);
                  write_snapshot(*ws, d.files, d.paths);
                  write_region(*ws, d.files, d.paths);
                  save_sheet(d.files, d.paths, slot, ws->SpriteSheet);
                  export_quarter_planar(d.files, d.paths, slot, ws->SpriteCell);
                  export_sheet_packed(d.files, d.paths, slot, ws->SpriteSheet);
                  save_mask(d.files, d.paths, slot, ws->SpriteCell);

                  import_picture(*ws, d, {.own_format = PictureFormat::pcx, .seeded = true});
                  load_working_set(*ws, d, false);
                  load_walk(*ws, d.files, d.paths);
                  load_palette_line(*ws, d.files, d.paths, 1);
                  read_region(d.files, d.paths);
                  load_sheet(d.files, d.paths, slot, ws->SpriteSheet);
                  load_mask(d.files, d.paths, slot, ws->SpriteCell);
              }),
              returned);
    // Table names, with the slot files carrying the key: "spr.g1", "spr.t1", "gbablk32.t1",
    // "mask.g1".
    std::set<std::string> expected;
    for (const NameCase& c : name_cases)
        expected.insert(c.slot ? c.name + std::string(1, slot) : c.name);
    EXPECT_EQ(names_in("out"), expected);
    // Only the picture and the folder remain here, so no writer or reader ignored the folder.
    EXPECT_EQ(names_in(), (std::set<std::string>{"PIC.PCX", "out"}));
}

}  // namespace
