// The rules for one typed answer line: what is taken and when it is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A string item: after leading blanks, the text inside double quotes, or the text up to a
// comma or the line end without trailing blanks. Empty when anything but blanks follows.
std::optional<std::string> parse_text_answer(std::string_view line);

struct NumberAnswer {
    enum Kind { number, overflow, refused } kind;
    int16_t value = 0;
};

// A whole number: decimal (a fraction rounds to nearest, ties to even), &H hexadecimal or
// &O octal (16-bit patterns, so &HFFFF is -1); blanks only give 0.
NumberAnswer parse_number_answer(std::string_view line);
