// A console for in-process tests and fuzzing: typed answers from a list (an answer past
// its end ends the program normally), everything shown kept as one text.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/failure.h"

class FakeConsole : public Console {
public:
    explicit FakeConsole(const std::vector<std::string>& answers = {}, bool interactive = false)
        : answers_(answers.begin(), answers.end()), interactive_(interactive) {}

    std::string shown;    // text and line breaks ("\n"), answers echoed
    std::string reports;  // what show_report was given
    std::string title;    // the last title set
    int key_waits = 0;

    bool interactive() const override { return interactive_; }
    void wait_any_key() override { ++key_waits; }
    void show_report(std::string_view text) override { reports += text; }
    void set_title(const std::string& text) override { title = text; }

protected:
    void put_text(std::string_view text) override { shown += text; }
    void put_line_break() override { shown += '\n'; }
    std::string read_line() override {
        if (answers_.empty()) end_program(0);
        std::string line = answers_.front();
        answers_.pop_front();
        shown += line;
        return line;
    }

private:
    std::deque<std::string> answers_;
    bool interactive_;
};
