// How a program ends: every end unwinds to run_program, which reports and closes once.
#pragma once

#include <source_location>
#include <string>

// A failing primitive throws this; run_program prints the error report and exits with 2.
struct Failure {
    std::string message;
    std::string place;
};

// A normal end (status 0) or a refusal (status 1) unwinds with this.
struct ProgramEnd {
    int status;
};

// Ends the program with the error report "<message> in module ... at address <place>".
[[noreturn]] void fail(const std::string& message,
                       std::source_location where = std::source_location::current());

// Closes all channels and ends with the given status and no message.
[[noreturn]] void end_program(int status = 0);
