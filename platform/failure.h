// How a program ends: every end unwinds to run_program, which reports and closes once.
#pragma once

#include <string>

// A failing primitive throws this; run_program prints the error report and exits with 2.
struct Failure {
    std::string message;  // the report's message: "Path not found"
    std::string place;    // what was being done, as a user reads it: "open nodir/x.pcx"
    std::string detail;   // the line after the report: "nodir/x.pcx: No such file or directory"
};

// A normal end (status 0) or a refusal (status 1) unwinds with this.
struct ProgramEnd {
    int status;
};

// Ends the program with the error report "<message> in module ... at address <place>" and,
// on a line of its own, "<program>: <detail>" (the message again when detail is empty).
[[noreturn]] void fail(std::string message, std::string place, std::string detail = {});

// Closes all channels and ends with the given status and no message.
[[noreturn]] void end_program(int status = 0);
