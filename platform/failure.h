// How a program ends: every end unwinds to run_program, which reports and closes once.
#pragma once

#include <string>
#include <version>

#ifdef __cpp_lib_source_location
#include <source_location>
using SourcePlace = std::source_location;
#else
// clang 14 (the fuzz builds) lacks the builtin that std::source_location needs.
struct SourcePlace {
    static constexpr SourcePlace current(const char* file = __builtin_FILE(),
                                         unsigned line = __builtin_LINE()) {
        return {file, line};
    }
    constexpr const char* file_name() const { return file; }
    constexpr unsigned line() const { return line_number; }
    const char* file;
    unsigned line_number;
};
#endif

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
                       SourcePlace where = SourcePlace::current());

// Closes all channels and ends with the given status and no message.
[[noreturn]] void end_program(int status = 0);
