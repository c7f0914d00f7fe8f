// The sprite slot files: spr.g (a whole sheet or one quarter, one word per pixel, read
// back by the sprite-sheet editor), and the exports spr.t (one quarter as bit planes) and
// gbablk32.t (the sheet as 16 packed 4-bit tiles). Written in place over the slot's old
// content, never shortened.
#pragma once

#include <array>

#include "editor/model/workspace.h"

class Channels;
struct OutputPaths;

using SheetValues = std::array<Word, 1025>;   // SpriteSheet, [1..1024]
using QuarterValues = std::array<Word, 257>;  // SpriteCell, [1..256]

// Reads 1024 words of spr.g<slot> into the sheet; a quarter form or a short or missing
// file gives 0 for the words it lacks.
void load_sheet(Channels& files, const OutputPaths& paths, char slot, SheetValues& sheet);
// The sheet form of spr.g<slot>: 1024 words, unchanged values.
void save_sheet(Channels& files, const OutputPaths& paths, char slot, const SheetValues& sheet);
// The quarter form of spr.g<slot>: 256 words over the start of the file.
void save_quarter(Channels& files, const OutputPaths& paths, char slot,
                  const QuarterValues& quarter);
// spr.t<slot>: four bit planes of the quarter, 128 bytes.
void export_quarter_planar(Channels& files, const OutputPaths& paths, char slot,
                           const QuarterValues& quarter);
// gbablk32.t<slot>: the sheet as 16 tiles of 8 x 8 pixels, two pixels a byte, 512 bytes.
void export_sheet_packed(Channels& files, const OutputPaths& paths, char slot,
                         const SheetValues& sheet);
