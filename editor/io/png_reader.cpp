#include "png_reader.h"

#include <spng.h>

#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "picture_bytes.h"

namespace {

// Ancillary chunks are read and dropped; this bounds what libspng keeps of them.
constexpr size_t chunk_limit = size_t(1) << 22;

// libspng's context and the file it reads from the start. A failure of the file's reads is
// kept and thrown once libspng has returned, never through libspng's C frames.
struct Decoder {
    explicit Decoder(PictureBytes& file) : png(spng_ctx_new(0), spng_ctx_free), bytes(file) {
        if (!png) throw std::bad_alloc();
    }
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> png;
    PictureBytes& bytes;
    int64_t next = 0;
    std::exception_ptr failure;

    // Throws the kept failure; else a result other than 0 refuses the picture as damaged.
    void check(int result) {
        if (failure) std::rethrow_exception(failure);
        if (result != 0)
            throw PictureRefusal{"oops",
                                 std::string("damaged PNG (") + spng_strerror(result) + ")"};
    }
};

int read_stream(spng_ctx*, void* user, void* destination, size_t length) {
    Decoder& decoder = *static_cast<Decoder*>(user);
    if (int64_t(length) > decoder.bytes.length() - decoder.next) return SPNG_IO_EOF;
    try {
        decoder.bytes.read(decoder.next, {static_cast<uint8_t*>(destination), length});
    } catch (...) {
        decoder.failure = std::current_exception();
        return SPNG_IO_ERROR;
    }
    decoder.next += int64_t(length);
    return 0;
}

const char* colour_type_name(int colour_type) {
    switch (colour_type) {
        case 0:
            return "grey";
        case 2:
            return "RGB";
        case 4:
            return "grey with alpha";
        case 6:
            return "RGB with alpha";
        default:
            return "unknown";
    }
}

void refuse_unless_indexed(const spng_ihdr& header) {
    if (header.color_type != SPNG_COLOR_TYPE_INDEXED)
        throw PictureRefusal{"oops", "PNG colour type " + std::to_string(header.color_type) + " (" +
                                         colour_type_name(header.color_type) +
                                         "): the editor works on palette indices and needs an "
                                         "indexed PNG (colour type 3)"};
}

void read_colours(Decoder& decoder, Picture& picture) {
    spng_plte palette{};
    decoder.check(spng_get_plte(decoder.png.get(), &palette));
    for (uint32_t i = 0; i < palette.n_entries && i < 256; ++i)
        picture.colours[i] = {palette.entries[i].red, palette.entries[i].green,
                              palette.entries[i].blue};
}

// The image as libspng gives it: rows of indices, at bit depths below 8 packed with the
// leftmost pixel in the high bits, spread here to one index a byte.
void read_pixels(Decoder& decoder, int bit_depth, Picture& picture) {
    spng_ctx* png = decoder.png.get();
    size_t size = 0;
    decoder.check(spng_decoded_image_size(png, SPNG_FMT_PNG, &size));
    picture.pixels.resize(size_t(picture.width) * size_t(picture.height));
    if (bit_depth == 8) {
        decoder.check(
            spng_decode_image(png, picture.pixels.data(), picture.pixels.size(), SPNG_FMT_PNG, 0));
        return;
    }
    std::vector<uint8_t> packed(size);
    decoder.check(spng_decode_image(png, packed.data(), size, SPNG_FMT_PNG, 0));
    const size_t row_bytes = size / size_t(picture.height);
    const int per_byte = 8 / bit_depth;
    const int mask = (1 << bit_depth) - 1;
    for (size_t y = 0; y < size_t(picture.height); ++y) {
        const uint8_t* row = packed.data() + y * row_bytes;
        uint8_t* out = picture.pixels.data() + y * size_t(picture.width);
        for (size_t x = 0; x < size_t(picture.width); ++x) {
            const int shift = 8 - bit_depth * (1 + int(x % per_byte));
            out[x] = uint8_t(row[x / per_byte] >> shift & mask);
        }
    }
}

}  // namespace

Picture read_png(PictureBytes& bytes, const SizeCheck& check) {
    Decoder decoder(bytes);
    spng_ctx* png = decoder.png.get();
    spng_set_crc_action(png, SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    spng_set_chunk_limits(png, chunk_limit, chunk_limit);
    spng_set_png_stream(png, read_stream, &decoder);
    spng_ihdr header{};
    decoder.check(spng_get_ihdr(png, &header));
    refuse_unless_indexed(header);
    check(header.width, header.height);
    Picture picture;
    picture.width = int32_t(header.width);
    picture.height = int32_t(header.height);
    read_colours(decoder, picture);
    read_pixels(decoder, header.bit_depth, picture);
    // The chunks after the image data, to IEND: their CRCs are checked too.
    decoder.check(spng_decode_chunks(png));
    return picture;
}
