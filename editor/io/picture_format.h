// The format of a picture file, told by its first bytes: the 8-byte PNG signature is PNG,
// "BM" is BMP; any other file is read as the import path's own format.
#pragma once

#include "picture.h"

class PictureBytes;

// The format an import path reads when the first bytes name none.
enum class PictureFormat { bmp, pcx };

Picture read_picture(PictureBytes& bytes, PictureFormat own_format, const SizeCheck& check);
