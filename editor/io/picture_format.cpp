/*
 * Chooses the reader for a picture file by its first 8 bytes: the PNG signature, then "BM", and
 * otherwise the import path's own format.
 */
#include "picture_format.h"

#include <array>

#include "bmp_reader.h"
#include "pcx_reader.h"
#include "picture_bytes.h"
#include "png_reader.h"

namespace {

constexpr std::array<uint8_t, 8> png_signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

}  // namespace

Picture read_picture(PictureBytes& bytes, PictureFormat own_format, const SizeCheck& check) {
    std::array<uint8_t, 8> first{};
    // A file shorter than 8 bytes is read with zeros past its end.
    bytes.read(0, first);
    if (first == png_signature) return read_png(bytes, check);
    if (first[0] == 'B' && first[1] == 'M') return read_bmp(bytes, check);
    return own_format == PictureFormat::bmp ? read_bmp(bytes, check) : read_pcx(bytes, check);
}
