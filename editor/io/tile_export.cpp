/*
 * Packs bank tiles into 32-byte bit-planar records and replaces blocks.t with tiles 1 up to
 * TileCount, capped at max_tile.
 */
#include "tile_export.h"

#include <vector>

#include "editor/model/workspace.h"
#include "output_paths.h"
#include "platform/channels.h"

namespace {

// Pixel c of row r is TileBank index 8r + c + 1, and its bit of the plane goes to bit 7 - c.
int plane_byte(const Workspace& ws, int t, int row, int plane) {
    int byte = 0;
    for (int c = 0; c < 8; ++c) byte |= ((ws.TileBank[t][row * 8 + c + 1] >> plane) & 1) << (7 - c);
    return byte;
}

}  // namespace

std::array<uint8_t, 32> planar_tile(const Workspace& ws, int t) {
    std::array<uint8_t, 32> record{};
    // For example, plane 3 of row 2 lands at 16 + 4 + 1 = 21.
    for (int r = 0; r < 8; ++r)
        for (int plane = 0; plane < 4; ++plane)
            record[(plane / 2) * 16 + 2 * r + plane % 2] = uint8_t(plane_byte(ws, t, r, plane));
    return record;
}

void export_tiles(const Workspace& ws, Channels& files, const OutputPaths& paths) {
    std::vector<uint8_t> records;
    for (int t = 1; t <= ws.TileCount && t <= Workspace::max_tile; ++t) {
        const std::array<uint8_t, 32> record = planar_tile(ws, t);
        records.insert(records.end(), record.begin(), record.end());
    }
    files.replace_file(paths.path(OutputFile::blocks_t), records);
}
