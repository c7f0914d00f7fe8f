#include "picture_tiles.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "editor/model/rounding.h"
#include "output_paths.h"
#include "picture.h"
#include "platform/channels.h"

CutWindow offset_window(const Workspace& ws, int64_t h, int64_t v) {
    // The last row and column are (size - offset) / 8 - 1, rounded as a whole.
    const int64_t rows = eighths_half_even(int64_t(ws.PictureHeight) - v - 8) + 1;
    const int64_t columns = eighths_half_even(int64_t(ws.PictureWidth) - h - 8) + 1;
    return {h, v, std::clamp<int64_t>(rows, 0, Workspace::map_rows),
            std::clamp<int64_t>(columns, 0, Workspace::map_columns)};
}

namespace {

// The tile whose top-left pixel is (left, top): 64 palette indices, row by row. Rows that lie
// whole inside the picture are copied straight.
void take_tile(const Picture& picture, int64_t left, int64_t top, uint8_t* out) {
    const bool columns_inside = left >= 0 && left + 8 <= picture.width;
    for (int64_t y = top; y < top + 8; ++y, out += 8) {
        if (columns_inside && y >= 0 && y < picture.height)
            std::memcpy(out, picture.pixels.data() + y * picture.width + left, 8);
        else
            for (int x = 0; x < 8; ++x) out[x] = uint8_t(picture.pixel(left + x, y));
    }
}

}  // namespace

CutTiles cut_picture(const CutWindow& window, const Picture& picture) {
    // A row of tiles at a time: their indices, then the low bytes of their words (the high
    // bytes stay 0).
    std::vector<uint8_t> indices(size_t(window.columns) * 64);
    CutTiles cut(size_t(window.rows) * 2 * indices.size());
    uint8_t* word = cut.data();
    for (int64_t ty = 0; ty < window.rows; ++ty) {
        for (int64_t tx = 0; tx < window.columns; ++tx)
            take_tile(picture, window.left + 8 * tx, window.top + 8 * ty, indices.data() + tx * 64);
        for (uint8_t index : indices) *word = index, word += 2;
    }
    return cut;
}

CutTiles read_cut_tiles(Channels& files, const OutputPaths& paths) {
    constexpr int32_t most = Workspace::map_rows * Workspace::map_columns * 128;
    CutTiles cut(static_cast<size_t>(most));
    const int32_t length = files.read_file(paths.path(OutputFile::gblocks_tmp), cut);
    cut.resize(size_t(std::min(length, most)));
    return cut;
}

void write_cut_tiles(Channels& files, const OutputPaths& paths, const CutTiles& cut) {
    const int channel = files.free_channel();
    files.open_emptied(paths.path(OutputFile::gblocks_tmp), channel);
    files.write_bytes(channel, cut);
    files.close_file(channel);
}
