/*
 * Reads an 8-bit uncompressed BMP for menu choices 2 and 4 straight from the open picture channel,
 * taking each header field, colour and pixel by its offset through a ChannelBytes view. import_bmp
 * asks its questions first and then reads the layout. It refuses an unusable picture before any
 * workspace field is set, then sets palette entries 0..63 and lets cut_picture pull pixels through
 * bmp_pixel. The channel is closed before merge_picture_tiles runs.
 */
#include "bmp_import.h"

#include <string>

#include "picture_bytes.h"
#include "picture_tiles.h"
#include "platform/console.h"

namespace {

// What choice 2 asks after the name.
struct CutAnswers {
    bool cut = true;  // every reload answer but exactly "n" cuts anew
    int64_t h = 0, v = 0;
};

CutAnswers ask_cut_answers(Console& console) {
    CutAnswers answers;
    console.print_text("reload y/n ", false);
    // An empty answer, "y" or any other text keeps cut true; only the exact text "n" makes
    // import_bmp skip cut_picture.
    answers.cut = console.input_text() != "n";
    console.print_text("h offset ", false);
    answers.h = console.input_number();
    console.print_text("v offset ", false);
    answers.v = console.input_number();
    return answers;
}

// Refusals before anything is written: format, then sizes (choice 2 tests the width only).
void refuse_unusable(Devices& devices, const BmpLayout& layout, bool seeded) {
    if (!bmp_supported(layout)) refuse_picture(devices, "BMP not 8-bit uncompressed");
    refuse_unless_multiple_of_8(devices, layout.width);
    // The height must be a multiple of 8 only in a seeded run; the width must be one in both.
    if (seeded) refuse_unless_multiple_of_8(devices, layout.height);
    refuse_unless_fits_map(devices, layout.width, layout.height);
}

}  // namespace

BmpLayout read_bmp_layout(PictureBytes& bytes) {
    BmpLayout layout;
    layout.pixel_offset = bytes.unsigned_long(10);
    layout.header_size = bytes.unsigned_long(14);
    // The colour table follows the 14-byte file header and the information header, so a 40-byte
    // header puts it at offset 54.
    layout.colour_table = 14 + int64_t(layout.header_size);
    layout.width = bytes.long_at(18);
    const int64_t height = bytes.long_at(22);
    // A stored height of -300 gives top_down true and a height of 300.
    layout.top_down = height < 0;
    layout.height = height < 0 ? -height : height;
    layout.bit_count = bytes.word(28);
    layout.compression = bytes.unsigned_long(30);
    const uint32_t colours = bytes.unsigned_long(46);
    // A count of 0, or any count above 255, leaves the default of 256 entries.
    if (colours >= 1 && colours <= 255) layout.colours = colours;
    return layout;
}

bool bmp_supported(const BmpLayout& layout) {
    return layout.bit_count == 8 && layout.compression == 0 && layout.header_size >= 40;
}

std::array<int, 3> bmp_colour(const BmpLayout& layout, PictureBytes& bytes, int i) {
    if (i >= layout.colours) return {0, 0, 0};
    // Entries are 4 bytes each, stored blue, green, red: with the table at 54, entry 3 starts at
    // 66 and its red is read from 68.
    const int64_t entry = layout.colour_table + 4 * int64_t(i);
    return {bytes.at(entry + 2), bytes.at(entry + 1), bytes.at(entry)};
}

int bmp_pixel(const BmpLayout& layout, PictureBytes& bytes, int64_t x, int64_t y) {
    if (x < 0 || x >= layout.width || y < 0 || y >= layout.height) return 0;
    // A bottom-up file stores the last row first, so with height 4, y = 0 reads stored row 3; rows
    // lie exactly width bytes apart.
    const int64_t row = layout.top_down ? y : layout.height - 1 - y;
    return bytes.at(layout.pixel_offset + row * layout.width + x);
}

void import_bmp(Workspace& ws, Devices& devices, bool seeded) {
    Console& console = devices.console;
    Channels& files = devices.files;
    console.print_text("BMP ", false);
    ws.PictureFileName = console.input_text();
    files.open_file(ws.PictureFileName, picture_channel);
    // A seeded run asks nothing and cuts at offsets 0, 0.
    const CutAnswers answers = seeded ? CutAnswers{} : ask_cut_answers(console);

    ChannelBytes bytes(files, picture_channel);
    const BmpLayout layout = read_bmp_layout(bytes);
    // The refusals come before PictureWidth, PictureHeight or any colour is touched.
    refuse_unusable(devices, layout, seeded);
    ws.PictureWidth = int32_t(layout.width);
    ws.PictureHeight = int32_t(layout.height);
    // Only entries 0..63 are set; a table with fewer colours gives black for the rest.
    for (int i = 0; i < 64; ++i) {
        const auto [red, green, blue] = bmp_colour(layout, bytes, i);
        set_picture_colour(ws, devices, i, red, green, blue);
    }
    // The lambda holds layout and bytes by reference, and both live until this function returns,
    // after cut_picture has finished.
    if (answers.cut)
        cut_picture(ws, files, offset_window(ws, answers.h, answers.v),
                    [&](int64_t x, int64_t y) { return bmp_pixel(layout, bytes, x, y); });
    files.close_file(picture_channel);
    merge_picture_tiles(ws, devices, seeded);
}
