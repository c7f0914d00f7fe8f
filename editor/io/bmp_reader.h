// BMP reader. Byte layout as read, offsets 0-based, little-endian:
//   0   "BM"
//   10  u32  offset of the pixel data
//   14  u32  information header size (40 or more); the colour table follows at 14 + this size
//   18  s32  width in pixels; rows are width bytes long (no padding: the width is a
//            multiple of 8)
//   22  s32  height; negative means rows stored top-down, else bottom-up
//   28  u16  bits per pixel: only 8 is read      30  u32  compression: only 0 is read
//   46  u32  colours in the table (1..255; 0 or more than 255 means 256)
//   colour table: blue, green, red, reserved per entry; entries past its end read 0.
#pragma once

#include "picture.h"

class PictureBytes;

// Reads a BMP; refuses one that is not 8-bit uncompressed before it looks at the size.
Picture read_bmp(PictureBytes& bytes, const SizeCheck& check);
