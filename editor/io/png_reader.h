// PNG reader, through libspng. Read: the 8-byte signature, IHDR (width, height, bit depth,
// colour type, interlace), PLTE (colours; entries it lacks read 0) and the IDAT data, to
// IEND. Only indexed PNG (colour type 3, bit depths 1, 2, 4, 8, interlaced or not) is taken:
// its pixel values are palette indices. tRNS and the other ancillary chunks are ignored.
// Every CRC is checked.
#pragma once

#include "picture.h"

class PictureBytes;

// Refuses a PNG that is not indexed, and a damaged one (bad CRC, truncated, absurd size)
// with libspng's reason; the size is checked before any pixel data is inflated.
Picture read_png(PictureBytes& bytes, const SizeCheck& check);
