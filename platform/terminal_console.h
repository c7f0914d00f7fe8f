#pragma once

#include "console.h"

// The packers' console: text to standard output, answers from standard input. An answer
// that meets the end of standard input fails with an error report.
class TerminalConsole : public Console {
public:
    bool interactive() const override;
    void wait_any_key() override;

protected:
    void put_text(std::string_view text) override;
    void put_line_break() override;
    std::string read_line() override;
};
