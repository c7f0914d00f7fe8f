#include "picture_tiles.h"

#include <algorithm>
#include <array>
#include <string>

#include "picture.h"
#include "platform/channels.h"
#include "platform/error_line.h"
#include "tile_merge.h"

int64_t eighths_half_even(int64_t n) {
    int64_t quotient = n >= 0 ? n / 8 : -((7 - n) / 8);  // floor
    int64_t twice_rest = 2 * (n - quotient * 8);
    if (twice_rest > 8 || (twice_rest == 8 && quotient % 2 != 0)) ++quotient;
    return quotient;
}

CutWindow offset_window(const Workspace& ws, int64_t h, int64_t v) {
    // The last row and column are (size - offset) / 8 - 1, rounded as a whole.
    const int64_t rows = eighths_half_even(int64_t(ws.PictureHeight) - v - 8) + 1;
    const int64_t columns = eighths_half_even(int64_t(ws.PictureWidth) - h - 8) + 1;
    return {h, v, std::clamp<int64_t>(rows, 0, Workspace::map_rows),
            std::clamp<int64_t>(columns, 0, Workspace::map_columns)};
}

void cut_picture(Workspace& ws, Channels& files, const CutWindow& window, const Picture& picture) {
    files.open_emptied("gblocks.tmp", scratch_channel);
    for (int64_t ty = 0; ty < window.rows; ++ty) {
        for (int64_t tx = 0; tx < window.columns; ++tx) {
            for (int k = 0; k < 64; ++k)
                ws.TileBuffer[k + 1] =
                    Word(picture.pixel(window.left + 8 * tx + k % 8, window.top + 8 * ty + k / 8));
            write_tile(files, scratch_channel, ws.TileBuffer);
        }
    }
    files.close_file(scratch_channel);
}

void merge_picture_tiles(Workspace& ws, Devices& devices, bool seeded) {
    const int dropped =
        merge_cut_tiles(ws, devices.files, seeded ? MergeStart::saved_tiles : MergeStart::empty);
    build_map(ws, devices.files);
    if (dropped > 0 && ws.BatchMode != 0)
        print_error_line(std::to_string(dropped) +
                         " picture tiles did not fit in the tile bank and show tile 0");
}
