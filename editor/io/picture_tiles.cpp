#include "picture_tiles.h"

#include <algorithm>
#include <string>

#include "editor/rounding.h"
#include "platform/console.h"
#include "platform/error_line.h"
#include "platform/failure.h"
#include "platform/screen.h"
#include "tile_merge.h"

int64_t eighths_half_even(int64_t n) {
    int64_t quotient = n >= 0 ? n / 8 : -((7 - n) / 8);  // floor
    int64_t twice_rest = 2 * (n - quotient * 8);
    if (twice_rest > 8 || (twice_rest == 8 && quotient % 2 != 0)) ++quotient;
    return quotient;
}

void refuse_picture(Devices& devices, const char* line) {
    devices.console.print_text(line, true);
    end_program(1);
}

void refuse_unless_multiple_of_8(Devices& devices, int64_t size) {
    if (size % 8 != 0) refuse_picture(devices, "oops");
}

void refuse_unless_fits_map(Devices& devices, int64_t width, int64_t height) {
    if (eighths_half_even(width) > Workspace::map_columns ||
        eighths_half_even(height) > Workspace::map_rows)
        refuse_picture(devices, "picture larger than 1024 x 512");
}

void set_picture_colour(Workspace& ws, Devices& devices, int i, int red, int green, int blue) {
    if (devices.screen) {
        auto display = [](int c) { return std::min(divide_half_even(c, 4), 63); };
        devices.screen->set_dac(i, display(blue), display(green), display(red));
    }
    auto stored = [](int c) { return Word(std::min(divide_half_even(c, 32), 7)); };
    ws.Palette[i] = {0, stored(red), stored(green), stored(blue)};
}

CutWindow offset_window(const Workspace& ws, int64_t h, int64_t v) {
    // The last row and column are (size - offset) / 8 - 1, rounded as a whole.
    const int64_t rows = eighths_half_even(int64_t(ws.PictureHeight) - v - 8) + 1;
    const int64_t columns = eighths_half_even(int64_t(ws.PictureWidth) - h - 8) + 1;
    return {h, v, std::clamp<int64_t>(rows, 0, Workspace::map_rows),
            std::clamp<int64_t>(columns, 0, Workspace::map_columns)};
}

void merge_picture_tiles(Workspace& ws, Devices& devices, bool seeded) {
    const int dropped =
        merge_cut_tiles(ws, devices.files, seeded ? MergeStart::saved_tiles : MergeStart::empty);
    build_map(ws, devices.files);
    if (dropped > 0 && ws.BatchMode != 0)
        print_error_line(std::to_string(dropped) +
                         " picture tiles did not fit in the tile bank and show tile 0");
}
