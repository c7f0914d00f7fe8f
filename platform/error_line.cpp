/*
 * Writes the note straight to standard error, then a newline.
 */
#include "error_line.h"

#include <cstdio>

void print_error_line(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}
