// Map exports, little-endian cell words of character + 4096 * palette (modulo 65536).
// map.t (R = 32 or 16 block rows of 32 blocks of 2 x 2 cells from map column 1, row 1):
//   0        R x 32 block numbers, one byte each, block rows top-down, columns left-right
//   32 x R   definitions of blocks 0..n, 8 bytes each: cell words top-left, top-right,
//            bottom-left, bottom-right; tile t >= 1 is character t + 511 with palette
//            bank of its pixel 1 + 3, tile 0 is 0x0100; block 0 is four 0x0100 words
// rawmap.t: 64 x 64 cell words by rows, character t + 255 with palette bits 4..7 of pixel 1.
// A cell whose number names no bank tile is exported as tile 0.
#pragma once

class Channels;
struct OutputPaths;
struct Workspace;

// map.t: block_rows (32 or 16) rows of 32 block numbers, then the block definitions. Fails
// with "Illegal function call" on a 256th distinct block, leaving map.t as it was.
void export_map(const Workspace& ws, Channels& files, const OutputPaths& paths, int block_rows);
// rawmap.t: the 64 x 64 cell words, replacing the file whole.
void export_raw_map(const Workspace& ws, Channels& files, const OutputPaths& paths);
