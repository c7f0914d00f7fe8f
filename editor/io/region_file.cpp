// mosaiko.tmp, little-endian 16-bit words:
//   0  x1, y1, x2, y2   first and second corner (x1 <= x2, y1 <= y2)
//   8  tile numbers     rows y1..y2, each row columns x1..x2
// Written over in place: bytes of a longer older region stay behind and are never read.
#include "region_file.h"

#include <vector>

#include "output_paths.h"
#include "platform/channels.h"

namespace {
constexpr int header_words = 4;
constexpr int header_bytes = 2 * header_words;
// The most cells a stored region holds: its first corner may lie in column or row 0.
constexpr int most_cells = (reachable_map_size + 1) * (reachable_map_size + 1);

bool in_map(CellPos cell) {
    return cell.column >= 1 && cell.column <= reachable_map_size && cell.row >= 1 &&
           cell.row <= reachable_map_size;
}

// What "n" accepts: a map region, or one whose first corner lies in column or row 0, as a
// "b" before any "v" saved it in files written by earlier editors.
bool is_stored_region(CellPos first, CellPos second) {
    return first.column >= 0 && first.row >= 0 && in_map(second) && first.column <= second.column &&
           first.row <= second.row;
}

int cell_count(CellPos first, CellPos second) {
    return (second.column - first.column + 1) * (second.row - first.row + 1);
}
}  // namespace

bool is_map_region(CellPos first, CellPos second) {
    return in_map(first) && in_map(second) && first.column <= second.column &&
           first.row <= second.row;
}

void write_region(const Workspace& ws, Channels& files, const OutputPaths& paths) {
    const CellPos first = ws.RegionCorners.first;
    const CellPos second = ws.RegionCorners.second;
    std::vector<Word> words{first.column, first.row, second.column, second.row};
    for (int y = first.row; y <= second.row; ++y)
        for (int x = first.column; x <= second.column; ++x) words.push_back(ws.TileMap[x][y]);
    files.rewrite_file(paths.path(OutputFile::mosaiko_tmp), words);
}

std::optional<Region> read_region(Channels& files, const OutputPaths& paths) {
    std::vector<Word> words(header_words + most_cells);
    const int32_t length = files.read_file(paths.path(OutputFile::mosaiko_tmp), words);
    Region region;
    region.first = {words[0], words[1]};
    region.second = {words[2], words[3]};
    if (!is_stored_region(region.first, region.second) ||
        length < header_bytes + 2 * cell_count(region.first, region.second))
        return std::nullopt;
    region.tiles.assign(words.begin() + header_words,
                        words.begin() + header_words + cell_count(region.first, region.second));
    return region;
}
