// Where the editor's files live: one folder and the fixed names of the formats. Every file a
// run writes, the scratch files and the working set it reads back are named here, so an
// output folder is one setting. Names the user types (a picture, the answers of menu
// choice 1) are used as given and are not named here; a file the user names for the run to
// write (the map preview, the game include) goes into the folder unless its name has a
// folder of its own.
#pragma once

#include <string>
#include <string_view>

enum class OutputFile {
    // the working set
    map_g,
    blocks_g,
    pal_g,
    // the exports of the tile bank and the map
    blocks_t,
    map_t,
    rawmap_t,
    // the walk map, the palette line, the snapshot, the region
    walk_g,
    pal_l,
    g_pcx,
    mosaiko_tmp,
    // the import's scratch files
    gblocks_tmp,
    gmap_tmp,
    // slot files: the slot key follows the name
    spr_g,
    spr_t,
    gbablk32_t,
    mask_g,
};

// The fixed name, as the formats define it ("map.g").
std::string_view output_name(OutputFile file);

struct OutputPaths {
    std::string folder;  // "" is the current folder: the bare names, matched as before

    // The file's name in the folder.
    std::string path(OutputFile file) const;
    // A slot file: its name followed directly by the slot key ("spr.g" and '1' give spr.g1).
    std::string slot_path(OutputFile file, char slot) const;
    // A file the user named for the run to write (the map preview, the game include): a
    // bare name lies in the folder, a name with a folder ("maps/x.png", "/tmp/x.png") is
    // taken from the current folder as given.
    std::string named(const std::string& name) const;
};
