/*
 * Reads one typed line as a text answer or a number answer. parse_text_answer takes a quoted
 * string, or the text up to the first comma, and refuses the line if anything but blanks follows.
 * parse_number_answer chooses &H/&O or decimal parsing by the first character. Both parsers return
 * the unparsed rest, so trailing text refuses any result. Decimal numbers are rounded half to even
 * into -32768..32767, while based numbers up to 0xFFFF are read as signed 16-bit values.
 */
#include "typed_answer.h"

#include <algorithm>
#include <cctype>

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view without_leading_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view without_trailing_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

bool only_blanks(std::string_view text) { return without_leading_blanks(text).empty(); }

// Numbers beyond this are overflow whatever digits follow; keeps the sums in range.
constexpr int64_t kBeyondAnyWord = int64_t(1) << 20;

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::toupper(static_cast<unsigned char>(c)));
    // 99 marks a non-digit; it is above both bases 8 and 16, so the digit loop stops there.
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
}

// &H or &O digits after the ampersand; rest receives what follows them.
NumberAnswer parse_based(std::string_view text, std::string_view& rest) {
    char base_letter =
        text.size() > 1 ? char(std::toupper(static_cast<unsigned char>(text[1]))) : 0;
    int base = base_letter == 'H' ? 16 : base_letter == 'O' ? 8 : 0;
    if (base == 0) return {NumberAnswer::refused};
    size_t i = 2;
    int64_t value = 0;
    for (; i < text.size() && digit_value(text[i]) < base; ++i)
        value = std::min<int64_t>(value * base + digit_value(text[i]), kBeyondAnyWord);
    rest = text.substr(i);
    if (i == 2) return {NumberAnswer::refused};
    if (value > 0xFFFF) return {NumberAnswer::overflow};
    // &HFFFF gives -1, and &H8000 gives -32768.
    return {NumberAnswer::number, int16_t(uint16_t(value))};
}

// Optional sign, digits, optional fraction; rest receives what follows.
NumberAnswer parse_decimal(std::string_view text, std::string_view& rest) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t whole = 0;
    size_t digits = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++digits)
        whole = std::min<int64_t>(whole * 10 + (text[i] - '0'), kBeyondAnyWord);
    int first_fraction_digit = -1;
    bool fraction_beyond_first = false;  // any non-zero digit after the first
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
            if (first_fraction_digit < 0)
                first_fraction_digit = text[i] - '0';
            else if (text[i] != '0')
                fraction_beyond_first = true;
            ++digits;
        }
    }
    rest = text.substr(i);
    // The count includes fraction digits, so ".5" is accepted (giving 0), while "." or "-" alone
    // is refused.
    if (digits == 0) return {NumberAnswer::refused};
    // Rounding is half to even on the magnitude: 2.5 gives 2, 3.5 gives 4, 2.51 gives 3, and -3.5
    // gives -4.
    bool round_up = first_fraction_digit > 5 ||
                    (first_fraction_digit == 5 && (fraction_beyond_first || whole % 2 == 1));
    int64_t value = (whole + (round_up ? 1 : 0)) * (negative ? -1 : 1);
    // The check comes after the sign, so -32768 is accepted and 32768 overflows.
    if (value < -32768 || value > 32767) return {NumberAnswer::overflow};
    return {NumberAnswer::number, int16_t(value)};
}

}  // namespace

std::optional<std::string> parse_text_answer(std::string_view line) {
    std::string_view text = without_leading_blanks(line);
    std::string_view item, rest;
    if (!text.empty() && text.front() == '"') {
        size_t close = text.find('"', 1);
        // With no closing quote the item runs to the end of the line; blanks inside the quotes are
        // kept.
        item = text.substr(1, close == std::string_view::npos ? close : close - 1);
        rest = close == std::string_view::npos ? "" : text.substr(close + 1);
    } else {
        size_t comma = text.find(',');
        item = without_trailing_blanks(text.substr(0, comma));
        // rest starts at the comma itself, so "a, b" leaves a non-blank rest and the answer is
        // refused.
        rest = comma == std::string_view::npos ? "" : text.substr(comma);
    }
    if (!only_blanks(rest)) return std::nullopt;
    return std::string(item);
}

NumberAnswer parse_number_answer(std::string_view line) {
    std::string_view text = without_leading_blanks(line);
    // An empty or all-blank line counts as the number 0.
    if (text.empty()) return {NumberAnswer::number, 0};
    std::string_view rest;
    NumberAnswer answer = text.front() == '&' ? parse_based(text, rest) : parse_decimal(text, rest);
    // "12abc" is refused and "12  " gives 12; an overflow followed by other text is also refused.
    if (!only_blanks(rest)) return {NumberAnswer::refused};
    return answer;
}
