// An indexed-colour PNG built in memory: the screen files and the map preview both write
// one, each through its own file path.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

using PngColour = std::array<uint8_t, 3>;  // red, green, blue

// IHDR width x height, bit depth 8, colour type 3 (palette), no interlace; PLTE with the
// given entries (1..256); IDAT rows of one colour number per pixel, top row first. Empty
// when the encoder refuses (a size or palette it cannot take).
std::vector<uint8_t> encode_indexed_png(int width, int height, std::span<const uint8_t> pixels,
                                        std::span<const PngColour> palette);
