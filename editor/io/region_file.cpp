// mosaiko.tmp, little-endian 16-bit words:
//   0  x1, y1, x2, y2   first and second corner (x1 <= x2, y1 <= y2)
//   8  tile numbers     rows y1..y2, each row columns x1..x2
// Written over in place: bytes of a longer older region stay behind and are never read.
#include "region_file.h"

#include "output_paths.h"
#include "platform/channels.h"

namespace {
constexpr int channel = 1;
constexpr int header_bytes = 8;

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
    files.open_rewrite(paths.path(OutputFile::mosaiko_tmp), channel);
    for (int corner : {first.column, first.row, second.column, second.row})
        files.write_word(channel, corner);
    for (int y = first.row; y <= second.row; ++y)
        for (int x = first.column; x <= second.column; ++x)
            files.write_word(channel, ws.TileMap[x][y]);
    files.close_file(channel);
}

std::optional<Region> read_region(Channels& files, const OutputPaths& paths) {
    files.open_file(paths.path(OutputFile::mosaiko_tmp), channel);
    Region region;
    region.first.column = files.read_word(channel);
    region.first.row = files.read_word(channel);
    region.second.column = files.read_word(channel);
    region.second.row = files.read_word(channel);
    if (!is_stored_region(region.first, region.second) ||
        files.file_length(channel) < header_bytes + 2 * cell_count(region.first, region.second)) {
        files.close_file(channel);
        return std::nullopt;
    }
    region.tiles.resize(cell_count(region.first, region.second));
    for (Word& tile : region.tiles) tile = files.read_word(channel);
    files.close_file(channel);
    return region;
}
