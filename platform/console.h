// Text output and typed answers: the terminal for the packers, the text layer for the editor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class Console {
public:
    virtual ~Console() = default;

    // Prints text; with line_break the cursor goes to column 1 of the next row.
    void print_text(std::string_view text, bool line_break);
    // Blank or minus sign, the digits, one blank: 5 -> " 5 ", -12 -> "-12 ".
    void print_number(int16_t n, bool line_break);
    // Prints "? ", reads one answer; a string item up to a comma or a closing quote.
    // Asks again after "Redo from start" while the answer is refused.
    std::string input_text();
    // Prints "? ", reads a 16-bit whole number (&H hex, &O octal, empty = 0, a fraction
    // rounds to nearest). Asks again after "Overflow" / "Redo from start".
    int16_t input_number();

    // True when a person can answer "Hit any key" (keyboard and output not redirected).
    virtual bool interactive() const = 0;
    // Discards earlier keys and waits for one key (the end of the error report).
    virtual void wait_any_key() = 0;
    // Shows lines where the user looks: the error report (its lines start with a line
    // break), a refused picture's reason. They always go to standard error as well.
    virtual void show_report(std::string_view text) { (void)text; }
    // The title of the window the text shows in; nothing where there is none.
    virtual void set_title(const std::string& title) { (void)title; }

protected:
    virtual void put_text(std::string_view text) = 0;
    virtual void put_line_break() = 0;
    // One typed line without its Enter, echoed as typed; the caller then breaks the line.
    // At the end of input the program ends (normally in a key script, with an error report
    // on the packers' console).
    virtual std::string read_line() = 0;

private:
    // "? ", the typed line and its line break.
    std::string read_answer();
    // "Overflow" or "Redo from start" on a line of its own.
    void print_line(std::string_view text);
};
