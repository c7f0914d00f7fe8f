#pragma once

#include "console.h"

// The packers' console: text to standard output, answers from standard input (lines ending
// in LF or CR LF). An answer that meets the end of standard input fails with an error report.
class TerminalConsole : public Console {
public:
    // Standard input and standard output are both terminals.
    bool interactive() const override;
    // Drops keys typed before and waits for one key, without echo; at once when redirected.
    void wait_any_key() override;

protected:
    void put_text(std::string_view text) override;
    void put_line_break() override;
    std::string read_line() override;

private:
    // A terminal echoes the Enter of an answer itself; the next line break is then skipped.
    bool enter_echoed_ = false;
};
