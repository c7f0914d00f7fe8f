/*
 * Reads a whole PCX into a Picture. The size is computed exactly, and the caller's check runs on
 * it before any pixel memory is allocated. Next come the 256 colours at the file's end. Raw pixel
 * data is then read in one bulk read, or run-length data is decoded through EncodedStream, which
 * fetches at most 64 KiB of encoded bytes at a time.
 */
#include "pcx_reader.h"

#include <algorithm>
#include <vector>

#include "picture_bytes.h"

namespace {

constexpr int64_t pixel_data = 128;
constexpr int64_t palette_size = 768;

int64_t size_from_corners(PictureBytes& bytes, int64_t min_offset, int64_t max_offset) {
    // Computed in 64 bits: Xmin 0 and Xmax 32767 give 32768, and Xmax below Xmin gives 0 or less,
    // which the check must refuse.
    return int64_t(int16_t(bytes.word(max_offset))) - int16_t(bytes.word(min_offset)) + 1;
}

void read_colours(PictureBytes& bytes, Picture& picture) {
    uint8_t palette[palette_size];
    bytes.read(bytes.length() - palette_size, palette);
    for (int i = 0; i < 256; ++i)
        picture.colours[i] = {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]};
}

// The encoded bytes from pixel_data on, fetched in blocks no longer than what is left of the
// file, so a small picture costs no large buffer.
class EncodedStream {
public:
    explicit EncodedStream(PictureBytes& bytes) : bytes_(bytes) {}
    bool at_end() const { return next_ >= bytes_.length(); }
    // The next byte; 0 past the end of the file.
    int next() {
        if (at_end()) return 0;
        // The block starts empty, so the first call fetches; later calls fetch once next_ passes
        // the block's end.
        if (next_ - block_start_ >= int64_t(block_.size())) fetch();
        return block_[size_t(next_++ - block_start_)];
    }

private:
    static constexpr int64_t block_size = 1 << 16;

    void fetch() {
        block_start_ = next_;
        // at_end() has already ruled out the end of the file, so the block holds at least one
        // byte.
        block_.resize(size_t(std::min(block_size, bytes_.length() - next_)));
        bytes_.read(block_start_, block_);
    }

    PictureBytes& bytes_;
    std::vector<uint8_t> block_;
    int64_t block_start_ = pixel_data;
    int64_t next_ = pixel_data;
};

// Decodes the run-length scanlines into the picture; what the data does not reach stays 0.
void decode_run_length(PictureBytes& bytes, int64_t bytes_per_line, Picture& picture) {
    const int64_t kept_columns = std::min<int64_t>(picture.width, bytes_per_line);
    // Counts decoded bytes, padding included; columns beyond bytes_per_line are never written and
    // stay 0.
    const int64_t decoded = bytes_per_line * picture.height;
    EncodedStream in(bytes);
    for (int64_t out = 0; out < decoded && !in.at_end();) {
        const int code = in.next();
        int count = 1, value = code;
        if (code >= 0xC0) {
            count = code & 0x3F;
            value = in.next();
        }
        // A run may cross a scanline end, and bytes beyond the last scanline are ignored.
        for (; count > 0 && out < decoded; --count, ++out) {
            const int64_t column = out % bytes_per_line;
            if (column < kept_columns)
                picture.pixels[size_t(out / bytes_per_line * picture.width + column)] =
                    uint8_t(value);
        }
    }
}

}  // namespace

Picture read_pcx(PictureBytes& bytes, const SizeCheck& check) {
    const int64_t width = size_from_corners(bytes, 4, 8);
    const int64_t height = size_from_corners(bytes, 6, 10);
    // The check throws on a refused size, so no buffer is sized from it.
    check(width, height);
    Picture picture;
    picture.width = int32_t(width);
    picture.height = int32_t(height);
    read_colours(bytes, picture);
    picture.pixels.resize(size_t(width) * size_t(height));
    // Any encoding byte other than 1 means raw rows of width bytes from offset 128; bytes past the
    // file's end read 0.
    if (bytes.at(2) == 1)
        decode_run_length(bytes, bytes.word(66), picture);
    else
        bytes.read(pixel_data, picture.pixels);
    return picture;
}
