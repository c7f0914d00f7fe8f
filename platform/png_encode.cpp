/*
 * Encodes 8-bit palette pixels as a PNG in memory with libspng. An empty vector is returned
 * whenever the input is out of range or any encoder step fails. A unique_ptr owns the context, so
 * the context is freed on every return.
 */
#include "png_encode.h"

#include <spng.h>

#include <cstdlib>
#include <memory>

namespace {
using SpngContext = std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)>;
}  // namespace

std::vector<uint8_t> encode_indexed_png(int width, int height, std::span<const uint8_t> pixels,
                                        std::span<const PngColour> palette) {
    // pixels must hold exactly width times height bytes (64000 for 320 x 200), and the palette
    // must have 1 to 256 entries.
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height) ||
        palette.empty() || palette.size() > 256)
        return {};
    SpngContext png(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    if (!png) return {};
    spng_ihdr header{};
    header.width = uint32_t(width);
    header.height = uint32_t(height);
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_INDEXED;
    spng_plte plte{};
    plte.n_entries = uint32_t(palette.size());
    for (size_t i = 0; i < palette.size(); ++i)
        plte.entries[i] = {palette[i][0], palette[i][1], palette[i][2], 255};
    if (spng_set_option(png.get(), SPNG_ENCODE_TO_BUFFER, 1) != 0 ||
        spng_set_ihdr(png.get(), &header) != 0 || spng_set_plte(png.get(), &plte) != 0 ||
        spng_encode_image(png.get(), pixels.data(), pixels.size(), SPNG_FMT_PNG,
                          SPNG_ENCODE_FINALIZE) != 0)
        return {};
    size_t size = 0;
    int error = 0;
    void* buffer = spng_get_png_buffer(png.get(), &size, &error);
    if (!buffer) return {};
    // The encoder's buffer belongs to the caller: it is copied into the vector and then released
    // with free.
    std::vector<uint8_t> bytes(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + size);
    std::free(buffer);
    return bytes;
}
