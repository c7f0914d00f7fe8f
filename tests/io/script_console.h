// A console for in-process import tests and fuzzing: typed answers come from a list, the
// printed text is kept; an answer past the end of the list ends the program normally.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/failure.h"

class ScriptConsole : public Console {
public:
    explicit ScriptConsole(std::vector<std::string> answers = {})
        : answers_(answers.begin(), answers.end()) {}
    std::string printed;  // text with "\n" for each line break

    bool interactive() const override { return false; }
    void wait_any_key() override {}

protected:
    void put_text(std::string_view text) override { printed += text; }
    void put_line_break() override { printed += '\n'; }
    std::string read_line() override {
        if (answers_.empty()) end_program(0);
        std::string line = answers_.front();
        answers_.pop_front();
        printed += line;
        return line;
    }

private:
    std::deque<std::string> answers_;
};
