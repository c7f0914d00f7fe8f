/*
 * Builds number formatting and retrying prompts on the backend's put_text, put_line_break and
 * read_line; input_text and input_number ask again until an answer parses.
 */
#include "console.h"

#include "typed_answer.h"

void Console::print_text(std::string_view text, bool line_break) {
    put_text(text);
    if (line_break) put_line_break();
}

void Console::print_number(int16_t n, bool line_break) {
    std::string text = n < 0 ? "-" : " ";
    // Negating in int rather than int16_t keeps -32768 from overflowing, so it prints as "-32768
    // ".
    text += std::to_string(n < 0 ? -int(n) : int(n));
    text += ' ';
    print_text(text, line_break);
}

std::string Console::read_answer() {
    put_text("? ");
    std::string line = read_line();
    put_line_break();
    return line;
}

void Console::print_line(std::string_view text) { print_text(text, true); }

std::string Console::input_text() {
    for (;;) {
        if (auto text = parse_text_answer(read_answer())) return *text;
        print_line("Redo from start");
    }
}

int16_t Console::input_number() {
    for (;;) {
        NumberAnswer answer = parse_number_answer(read_answer());
        if (answer.kind == NumberAnswer::number) return answer.value;
        // An overflowing answer shows "Overflow" and then "Redo from start" before asking again.
        if (answer.kind == NumberAnswer::overflow) print_line("Overflow");
        print_line("Redo from start");
    }
}
