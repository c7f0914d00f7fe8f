#pragma once

class Channels;
struct Workspace;

// map.t: block_rows (32 or 16) rows of 32 block numbers, then the block definitions.
// Fails with "Illegal function call" on a 256th distinct block, leaving map.t as it was.
void export_map(Workspace& ws, Channels& files, int block_rows);
// rawmap.t: the 64 x 64 cell words.
void export_raw_map(const Workspace& ws, Channels& files);
