#include "map_preview.h"

#include <algorithm>
#include <array>
#include <vector>

#include "map_picture.h"
#include "platform/channels.h"
#include "platform/failure.h"
#include "platform/png_encode.h"

namespace {

// The picture's own size where it is smaller than the map picture; a working set that was
// loaded, not imported, has no picture size and shows the whole map picture.
int preview_side(int32_t picture_size) {
    return picture_size > 0 ? std::min<int32_t>(picture_size, map_picture_side) : map_picture_side;
}

// A 3-bit component repeated through the byte: exactly the nearest 8-bit value.
uint8_t scaled_to_8_bits(Word component) {
    const int c = std::clamp<int>(component, 0, 7);
    return uint8_t(c << 5 | c << 2 | c >> 1);
}

}  // namespace

void write_map_preview(const Workspace& ws, Channels& files, const std::string& name) {
    const int width = preview_side(ws.PictureWidth);
    const int height = preview_side(ws.PictureHeight);
    std::vector<uint8_t> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        map_picture_row(ws, y, std::span(pixels).subspan(size_t(y) * size_t(width), size_t(width)));
    std::array<PngColour, 256> palette;
    for (size_t i = 0; i < palette.size(); ++i)
        for (int component = 0; component < 3; ++component)
            palette[i][component] = scaled_to_8_bits(ws.Palette[i][component + 1]);
    const std::vector<uint8_t> png = encode_indexed_png(width, height, pixels, palette);
    if (png.empty())
        fail("Cannot write the map preview " + name, "write " + name,
             name + ": the PNG encoder refused the picture");
    files.replace_file_exactly(name, png);
}
