// PCX reader. Byte layout as read, offsets 0-based, little-endian:
//   2   u8   encoding: 1 = run-length, anything else = one byte per pixel
//   4   s16  Xmin   6  s16  Ymin   8  s16  Xmax   10  s16  Ymax
//            width = Xmax - Xmin + 1, height = Ymax - Ymin + 1, computed exactly
//   66  u16  bytes per scanline (run-length data only)
//   128      pixel data, rows top-down: one byte per pixel, rows width bytes long; or
//            run-length: a byte 0xC0.. repeats the next byte (its low 6 bits) times, any
//            other byte is itself; decoded scanlines are bytes-per-line long and runs may
//            cross their ends; columns past a scanline read 0
//   L - 768  red, green, blue of colours 0..255 (L = file length)
// Bytes past the end of the file read 0.
#pragma once

#include "picture.h"

class PictureBytes;

Picture read_pcx(PictureBytes& bytes, const SizeCheck& check);
