// The frame as a PNG file: what the headless backend leaves behind and what F12 saves.
#pragma once

#include <string>

#include "frame.h"

// Writes an 8-bit indexed-colour 320 x 200 PNG whose 256-entry palette is the frame's,
// each 6-bit component c as (c << 2) | (c >> 4). The file is replaced whole once complete,
// so a reader never sees half a picture. False when the file cannot be written.
bool write_png(const std::string& file_name, const Frame& frame);

// Writes the screen file named by MOSAIKO_SCREEN at a program's end ("" writes nothing);
// fails with an error report when it cannot be written.
void write_screen_file(const std::string& file_name, const Frame& frame);
