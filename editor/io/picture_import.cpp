#include "picture_import.h"

#include <algorithm>
#include <string>

#include "editor/model/rounding.h"
#include "editor/model/workspace.h"
#include "picture_bytes.h"
#include "picture_refusal.h"
#include "picture_tiles.h"
#include "platform/channels.h"
#include "platform/console.h"
#include "tile_merge.h"

namespace {

// What BMP choice 2 asks after the name.
struct WindowAnswers {
    bool cut = true;  // every reload answer but exactly "n" cuts anew
    int64_t h = 0, v = 0;
};

WindowAnswers ask_window(Console& console) {
    WindowAnswers answers;
    console.print_text("reload y/n ", false);
    answers.cut = console.input_text() != "n";
    console.print_text("h offset ", false);
    answers.h = console.input_number();
    console.print_text("v offset ", false);
    answers.v = console.input_number();
    return answers;
}

void refuse_unless_tile_size(const char* dimension, int64_t size, bool multiple_of_8) {
    const std::string said = std::string(dimension) + " " + std::to_string(size);
    if (multiple_of_8 && size % 8 != 0)
        throw PictureRefusal{"oops", said + " is not a multiple of 8"};
    if (size <= 0) throw PictureRefusal{"oops", said + " is not a positive size"};
}

// The path's rules, in the order they are tested: the width, then the height, each a
// positive multiple of 8 (BMP choice 2 lets the height be any positive size), then the map's
// limit on the tile grid (each size / 8, rounded).
void check_size(const PicturePath& path, int64_t width, int64_t height) {
    refuse_unless_tile_size("width", width, true);
    refuse_unless_tile_size("height", height, !path.asks_window);
    if (eighths_half_even(width) > Workspace::map_columns ||
        eighths_half_even(height) > Workspace::map_rows)
        throw PictureRefusal{"picture larger than 1024 x 512",
                             std::to_string(width) + " x " + std::to_string(height) +
                                 " is larger than the map's 1024 x 512"};
}

// Reads the picture open on channel and closes it; a refusal ends the program.
Picture read_refusing(Workspace& ws, Devices& devices, const PicturePath& path, int channel) {
    try {
        ChannelBytes bytes(devices.files, channel);
        Picture picture = read_picture(bytes, path.own_format, [&](int64_t width, int64_t height) {
            check_size(path, width, height);
        });
        devices.files.close_file(channel);
        return picture;
    } catch (const PictureRefusal& refusal) {
        refuse_picture(ws, devices, refusal);
    }
}

// Palette entries 0..63 from the picture's colours; returns what the display shows.
DisplayColours take_colours(Workspace& ws, const Picture& picture) {
    auto display = [](int c) { return std::min(divide_half_even(c, 4), 63); };
    auto stored = [](int c) { return Word(std::min(divide_half_even(c, 32), 7)); };
    DisplayColours shown;
    for (int i = 0; i < 64; ++i) {
        const Colour& c = picture.colours[i];
        shown[i] = {display(c.red), display(c.green), display(c.blue)};
        ws.Palette[i] = {0, stored(c.red), stored(c.green), stored(c.blue)};
    }
    return shown;
}

int64_t count_high_pixels(const Picture& picture) {
    // A sum rather than count_if, which the compiler turns into vector steps.
    int64_t high = 0;
    for (uint8_t index : picture.pixels) high += index >> 6 != 0;
    return high;
}

// Reads the picture open on channel and takes its size and colours. Returns the tiles to merge: the
// picture's cut, after the warning about pixels beyond the four banks, or (reload "n") the earlier
// cut.
CutTiles take_picture(Workspace& ws, Devices& devices, const PicturePath& path, int channel,
                      const WindowAnswers& window, ImportedPicture& imported) {
    const Picture picture = read_refusing(ws, devices, path, channel);
    ws.PictureWidth = picture.width;
    ws.PictureHeight = picture.height;
    imported.shown = take_colours(ws, picture);
    if (!window.cut) return read_cut_tiles(devices.files, devices.paths);
    imported.high_pixels = count_high_pixels(picture);
    if (imported.high_pixels > 0)
        warn_picture(ws, devices, path.warnings,
                     std::to_string(imported.high_pixels) +
                         " pixels use palette entries 64..255; only entries 0..63 (four banks "
                         "of 16) are shown and exported");
    return cut_picture(offset_window(ws, window.h, window.v), picture);
}

}  // namespace

ImportedPicture import_picture(Workspace& ws, Devices& devices, const PicturePath& path) {
    if (!path.prompt.empty()) {
        devices.console.print_text(path.prompt, false);
        ws.PictureFileName = devices.console.input_text();
    }
    // The picture stays open while BMP choice 2 asks its questions.
    const int channel = devices.files.free_channel();
    if (!devices.files.open_existing(ws.PictureFileName, channel))
        refuse_picture(ws, devices, {"oops", "not found"});
    const WindowAnswers window = path.asks_window ? ask_window(devices.console) : WindowAnswers{};
    ImportedPicture imported;
    const CutTiles cut = take_picture(ws, devices, path, channel, window, imported);
    // Merged before any scratch file is written, so that a warning that refuses leaves them.
    const MergedTiles merged =
        merge_tiles(ws, devices.files, devices.paths, cut,
                    path.seeded ? MergeStart::saved_tiles : MergeStart::empty);
    imported.tiles = merged.counts;
    if (merged.counts.dropped > 0)
        warn_picture(ws, devices, path.warnings,
                     std::to_string(merged.counts.dropped) +
                         " picture tiles did not fit in the tile bank and show tile 0");
    if (window.cut) write_cut_tiles(devices.files, devices.paths, cut);
    write_tile_numbers(devices.files, devices.paths, merged.numbers);
    build_map(ws, devices.files, devices.paths);
    return imported;
}
