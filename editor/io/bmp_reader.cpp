/*
 * Turns BMP bytes into a Picture. read_layout fetches the header fields, and
 * refuse_unless_supported throws PictureRefusal for anything but an 8-bit uncompressed file. The
 * caller's SizeCheck then judges the width and height, and only after that are the colour table
 * and pixels read. The pixels end up top-down whatever order the file stores them in.
 */
#include "bmp_reader.h"

#include <algorithm>
#include <string>

#include "picture_bytes.h"

namespace {

// A copy of the header fields that is local to this file.
struct BmpLayout {
    int64_t width = 0, height = 0;  // height as a positive row count
    bool top_down = false;
    int64_t pixel_offset = 0, colour_table = 0;
    int64_t colours = 256;
    uint32_t header_size = 0;
    int bit_count = 0;
    uint32_t compression = 0;
};

BmpLayout read_layout(PictureBytes& bytes) {
    BmpLayout layout;
    layout.pixel_offset = bytes.unsigned_long(10);
    layout.header_size = bytes.unsigned_long(14);
    layout.colour_table = 14 + int64_t(layout.header_size);
    layout.width = bytes.long_at(18);
    const int64_t height = bytes.long_at(22);
    layout.top_down = height < 0;
    // A stored height of -300 gives top_down true and 300 rows.
    layout.height = height < 0 ? -height : height;
    layout.bit_count = bytes.word(28);
    layout.compression = bytes.unsigned_long(30);
    const uint32_t colours = bytes.unsigned_long(46);
    if (colours >= 1 && colours <= 255) layout.colours = colours;
    return layout;
}

void refuse_unless_supported(const BmpLayout& layout) {
    const std::string only = ": only 8-bit uncompressed BMP is read";
    // The header size is tested first, so its message names it; both failures carry the same short
    // text plus a longer one with the values found.
    if (layout.header_size < 40)
        throw PictureRefusal{
            "BMP not 8-bit uncompressed",
            "BMP header of " + std::to_string(layout.header_size) + " bytes" + only};
    if (layout.bit_count != 8 || layout.compression != 0)
        throw PictureRefusal{"BMP not 8-bit uncompressed",
                             "BMP bit count " + std::to_string(layout.bit_count) +
                                 ", compression " + std::to_string(layout.compression) + only};
}

void read_colours(const BmpLayout& layout, PictureBytes& bytes, Picture& picture) {
    uint8_t table[256 * 4];
    // The whole 1024 bytes of a 256-entry table are read, and only the first layout.colours
    // entries are copied, reordered from blue, green, red.
    bytes.read(layout.colour_table, table);
    for (int i = 0; i < layout.colours; ++i)
        picture.colours[i] = {table[4 * i + 2], table[4 * i + 1], table[4 * i]};
}

// The rows as stored, then put top-down.
void read_pixels(const BmpLayout& layout, PictureBytes& bytes, Picture& picture) {
    // One byte per pixel, with rows exactly width bytes long.
    picture.pixels.resize(size_t(picture.width) * size_t(picture.height));
    bytes.read(layout.pixel_offset, picture.pixels);
    if (layout.top_down) return;
    // Swaps row pairs inward from both ends: with height 5 it swaps rows 0 and 4, then 1 and 3,
    // and leaves row 2 in place.
    for (int64_t top = 0, bottom = picture.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(picture.pixels.begin() + top * picture.width,
                         picture.pixels.begin() + (top + 1) * picture.width,
                         picture.pixels.begin() + bottom * picture.width);
}

}  // namespace

Picture read_bmp(PictureBytes& bytes, const SizeCheck& check) {
    const BmpLayout layout = read_layout(bytes);
    refuse_unless_supported(layout);
    // The check runs before the picture is sized or any pixel is read.
    check(layout.width, layout.height);
    Picture picture;
    picture.width = int32_t(layout.width);
    picture.height = int32_t(layout.height);
    read_colours(layout, bytes, picture);
    read_pixels(layout, bytes, picture);
    return picture;
}
