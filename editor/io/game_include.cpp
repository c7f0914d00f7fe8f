/*
 * Builds the C header or assembler include that a game's build uses from the three exports as
 * written. read_exported_files reads blocks.t, map.t and pal.g back, and counts_of derives the
 * tile, map and block counts from their sizes and R. exports_of turns each file into values 1 or 2
 * bytes wide, which c_header and asm_include wrap in their own syntax through value_lines.
 * write_game_include picks one form by format and writes it under the chosen name.
 */
#include "game_include.h"

#include <cstdio>
#include <span>

#include "output_paths.h"
#include "platform/channels.h"
#include "platform/file_name.h"

namespace {

constexpr int tile_bytes = 32;         // one blocks.t record
constexpr int block_columns = 32;      // block numbers in a row of map.t
constexpr int definition_bytes = 8;    // one block definition of map.t
constexpr size_t bytes_per_line = 16;  // of the values written in one line

std::vector<uint8_t> read_whole(Channels& files, const std::string& name) {
    // The vector is sized from what a read into an empty span returns, then filled by a second
    // read.
    std::vector<uint8_t> bytes(size_t(files.read_file(name, std::span<uint8_t>())));
    files.read_file(name, bytes);
    return bytes;
}

// pal.g's little-endian words as values.
std::vector<unsigned> words_of(const std::vector<uint8_t>& bytes) {
    std::vector<unsigned> words;
    // Each byte pair is read low then high, so 0x34, 0x12 gives 0x1234; an odd last byte is
    // dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) words.push_back(bytes[i] | bytes[i + 1] << 8);
    return words;
}

std::vector<unsigned> values_of(const std::vector<uint8_t>& bytes) {
    return std::vector<unsigned>(bytes.begin(), bytes.end());
}

std::string hex(const char* prefix, unsigned value, int digits) {
    char text[16];
    // Writes zero-padded upper-case hex after the prefix: prefix "0x", value 10 and 2 digits give
    // "0x0A".
    std::snprintf(text, sizeof text, "%s%0*X", prefix, digits, value);
    return text;
}

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

// What both forms say about the exports besides their bytes.
struct Counts {
    int tiles, map_columns, map_rows, block_rows, blocks;
};

Counts counts_of(const ExportedFiles& exported) {
    const int numbers = block_columns * exported.block_rows;
    // The block numbers fill the first 32 x R bytes and each definition takes 8 more: R = 32 with
    // 1040 bytes gives (1040 - 1024) / 8 = 2 definitions. The map has two cells per block in each
    // direction.
    const int definitions = (int(exported.map_t.size()) - numbers) / definition_bytes;
    return {int(exported.blocks_t.size()) / tile_bytes, 2 * block_columns, 2 * exported.block_rows,
            exported.block_rows, definitions};
}

// One export: what it is, the suffix of its names, its values and how wide each is.
struct Export {
    std::string_view file, suffix;
    std::vector<unsigned> values;
    int bytes_each;
};

std::vector<Export> exports_of(const ExportedFiles& exported) {
    return {{"blocks.t", "blocks_t", values_of(exported.blocks_t), 1},
            {"map.t", "map_t", values_of(exported.map_t), 1},
            {"pal.g", "pal_g", words_of(exported.pal_g), 2}};
}

// How the values of one export are written: each as prefix, hex digits, suffix; joined in a
// line by between; each line starting with lead.
struct ValueStyle {
    std::string lead;
    const char *prefix, *suffix, *between;
};

std::string value_lines(const std::vector<unsigned>& values, int digits, const ValueStyle& style) {
    // Each line holds 16 bytes of values: 16 values at 2 digits, or 8 words at 4 digits.
    const size_t per_line = bytes_per_line / size_t(digits / 2);
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        // The first value of a line takes the lead and the others take the separator; no values at
        // all give an empty text.
        text += i % per_line == 0 ? style.lead : style.between;
        text += hex(style.prefix, values[i], digits) + style.suffix;
        // A line ends at its last slot or at the last value, so the final line may be short.
        if (i % per_line == per_line - 1 || i + 1 == values.size()) text += '\n';
    }
    return text;
}

std::string c_define(const std::string& macro, int value, std::string_view meaning) {
    return "#define " + macro + " " + std::to_string(value) + "  /* " + std::string(meaning) +
           " */\n";
}

std::string c_array(const std::string& name, const Export& e) {
    const std::string array = name + "_" + std::string(e.suffix);
    const std::string length = upper(array) + "_LENGTH";
    const std::string type = e.bytes_each == 1 ? "uint8_t" : "uint16_t";
    std::string text = "\n/* " + std::string(e.file) +
                       (e.bytes_each == 1 ? ", byte for byte */\n" : ", its words as values */\n");
    text += "#define " + length + " " + std::to_string(e.values.size()) + "\n";
    // C has no empty array: an empty export is one 0 that the length leaves out.
    if (e.values.empty()) return text + "static const " + type + " " + array + "[1] = {0};\n";
    text += "static const " + type + " " + array + "[" + length + "] = {\n";
    // C values are written as 0x.. each followed by a comma, so every element ends in one, the
    // last included.
    text += value_lines(e.values, 2 * e.bytes_each, {"    ", "0x", ",", " "});
    return text + "};\n";
}

std::string asm_data(const std::string& name, const Export& e) {
    const std::string label = name + "_" + std::string(e.suffix);
    const std::string lead = e.bytes_each == 1 ? "    .db " : "    .dw ";
    return "\n; " + std::string(e.file) + "\n" + label + ":\n" +
           value_lines(e.values, 2 * e.bytes_each, {lead, "$", "", ","}) + label + "_end:\n";
}

}  // namespace

ExportedFiles read_exported_files(Channels& files, const OutputPaths& paths, int block_rows) {
    return {read_whole(files, paths.path(OutputFile::blocks_t)),
            read_whole(files, paths.path(OutputFile::map_t)),
            read_whole(files, paths.path(OutputFile::pal_g)), block_rows};
}

std::string c_identifier(std::string_view text) {
    // An empty text gives "_", and "3d-map" gives "_3d_map".
    const bool needs_prefix = text.empty() || (text[0] >= '0' && text[0] <= '9');
    std::string identifier(needs_prefix ? 1 : 0, '_');
    for (char c : text) {
        const bool kept =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        identifier += kept ? c : '_';
    }
    return identifier;
}

std::string include_name(const std::string& chosen, const std::string& picture) {
    if (!chosen.empty()) return c_identifier(chosen);
    std::string base = resolve_file_name(picture);
    // Cuts through the last '/'; with none, npos + 1 wraps to 0 and nothing is cut.
    base.erase(0, base.find_last_of('/') + 1);
    // Drops the last '.' and what follows it, and with no '.' keeps the whole base:
    // "art/Level1.bmp" gives "Level1".
    return c_identifier(base.substr(0, base.find_last_of('.')));
}

std::string c_header(const std::string& name, const ExportedFiles& exported) {
    const Counts n = counts_of(exported);
    // The upper-cased name prefixes every macro and forms the include guard NAME_H.
    const std::string macro = upper(name);
    std::string text = "/* " + name +
                       ".h: the exports of a mosaiko batch run (see mosaiko(5)) for a C or C++ "
                       "build. */\n#ifndef " +
                       macro + "_H\n#define " + macro + "_H\n\n#include <stdint.h>\n\n";
    text += c_define(macro + "_TILE_COUNT", n.tiles, "tiles in blocks.t, 32 bytes each");
    text += c_define(macro + "_MAP_COLUMNS", n.map_columns, "map cells in map.t, from 1, 1");
    text += c_define(macro + "_MAP_ROWS", n.map_rows, "map rows in map.t");
    text += c_define(macro + "_BLOCK_COLUMNS", block_columns, "2 x 2 blocks in a row of map.t");
    text += c_define(macro + "_BLOCK_ROWS", n.block_rows, "R of map.t");
    text += c_define(macro + "_BLOCK_COUNT", n.blocks, "block definitions in map.t, block 0 too");
    for (const Export& e : exports_of(exported)) text += c_array(name, e);
    return text + "\n#endif\n";
}

std::string asm_include(const std::string& name, const ExportedFiles& exported) {
    const Counts n = counts_of(exported);
    std::string text = "; " + name +
                       ".inc: the exports of a mosaiko batch run (see mosaiko(5)); .dw is "
                       "little-endian, as the files.\n; " +
                       std::to_string(n.tiles) + " tiles; map " + std::to_string(n.map_columns) +
                       " x " + std::to_string(n.map_rows) + " cells in " +
                       std::to_string(block_columns) + " x " + std::to_string(n.block_rows) +
                       " blocks, R = " + std::to_string(n.block_rows) + "; " +
                       std::to_string(n.blocks) + " block definitions\n";
    for (const Export& e : exports_of(exported)) text += asm_data(name, e);
    return text;
}

void write_game_include(Channels& files, const OutputPaths& paths, ExportFormat format,
                        const std::string& name, const ExportedFiles& exported) {
    if (format == ExportFormat::bin) return;
    // Any format other than bin and c writes the assembler form.
    const bool c = format == ExportFormat::c;
    const std::string text = c ? c_header(name, exported) : asm_include(name, exported);
    // The text's bytes are written as they are, with no terminating zero.
    files.replace_file_exactly(
        paths.named(name + (c ? ".h" : ".inc")),
        std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}
