/*
 * Turns an OutputFile into a path: its fixed name comes from a table indexed by the enum and is
 * joined to the folder with a slash, or left bare when the folder is empty.
 */
#include "output_paths.h"

#include <iterator>

namespace {

// Indexed by OutputFile.
constexpr std::string_view names[] = {
    "map.g", "blocks.g",    "pal.g",       "blocks.t", "map.t", "rawmap.t", "walk.g",     "pal.l",
    "g.pcx", "mosaiko.tmp", "gblocks.tmp", "gmap.tmp", "spr.g", "spr.t",    "gbablk32.t", "mask.g",
};
// Fails the build when the table and the enum differ in length, as long as mask_g stays the last
// enumerator.
static_assert(std::size(names) == size_t(OutputFile::mask_g) + 1, "a name for every file");

std::string in_folder(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

}  // namespace

std::string_view output_name(OutputFile file) { return names[size_t(file)]; }

std::string OutputPaths::path(OutputFile file) const {
    return in_folder(folder, std::string(output_name(file)));
}

// The key is appended with no separator, so "spr.g" with slot '1' gives "spr.g1" inside the
// folder.
std::string OutputPaths::slot_path(OutputFile file, char slot) const { return path(file) + slot; }

std::string OutputPaths::named(const std::string& name) const {
    // Any slash, leading or inner, keeps the name as typed, outside the folder.
    return name.find('/') == std::string::npos ? in_folder(folder, name) : name;
}
