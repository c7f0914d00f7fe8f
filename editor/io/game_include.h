// The exports a game loads, blocks.t, map.t and pal.g, as a file a game's build includes:
//   NAME.h    C99 / C++: NAME_blocks_t and NAME_map_t as uint8_t arrays of the files' bytes,
//             NAME_pal_g as uint16_t colour words (values, so no byte order is involved); each
//             with its element count NAME_..._LENGTH, and the tile count, the map's size in
//             cells and blocks, R and the block definitions of map.t as macros
//   NAME.inc  assembler: a label before and NAME_..._end after each export, blocks.t and
//             map.t as .db bytes, pal.g as .dw words (little-endian, as in the file)
// The include is made from the bytes the binary files hold, read back after they are written,
// so the two always agree.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/options.h"

class Channels;
struct OutputPaths;

// The three exports as written, and the block rows R of map.t (the file does not say).
struct ExportedFiles {
    std::vector<uint8_t> blocks_t, map_t, pal_g;
    int block_rows;
};

// Reads blocks.t, map.t and pal.g back from the folder of paths.
ExportedFiles read_exported_files(Channels& files, const OutputPaths& paths, int block_rows);

// Text as a C identifier: each character other than A-Z, a-z, 0-9 and _ becomes _, and a
// leading digit (or nothing at all) gets a _ in front.
std::string c_identifier(std::string_view text);
// The include's name: --name as a C identifier, else the picture file's base name without its
// extension (the file as found on disk, whatever case the command tail gave it).
std::string include_name(const std::string& chosen, const std::string& picture);

// The text of NAME.h or NAME.inc; name must be a C identifier.
std::string c_header(const std::string& name, const ExportedFiles& exported);
std::string asm_include(const std::string& name, const ExportedFiles& exported);

// Writes NAME.h (format c) or NAME.inc (format assembly) into the folder of paths, replacing
// it whole; the name is used exactly. Writes nothing for format bin.
void write_game_include(Channels& files, const OutputPaths& paths, ExportFormat format,
                        const std::string& name, const ExportedFiles& exported);
