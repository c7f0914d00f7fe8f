// The one place where a program ends: the body runs inside run_program, which turns a
// normal end, a refusal or a failure into the exit status and the error report.
#pragma once

#include <functional>
#include <string>

class Channels;
class Console;
struct Failure;

// module: "MOSAIKO", "NIBPACK" or "NIBMULT". on_end runs at every kind of end, after the
// channels are closed (the headless display writes its screen PNG there).
// A write past the file-size limit fails with "Disk full" (SIGXFSZ is ignored from here on).
// Returns the exit status: 0 normal end (also when body returns), ProgramEnd's status,
// 2 after an error report. Standard output and standard error are flushed.
int run_program(const char* module, Console& console, Channels& channels,
                const std::function<void()>& body, const std::function<void()>& on_end = {});

// "\n<message> in module <MODULE padded to 8>  at address <place>\n".
std::string error_report(const char* module, const Failure& failure);
// The line that follows the report on standard error: "<program>: <detail>", the program
// named in small letters, for example "mosaiko: nodir/x.pcx: No such file or directory".
std::string failure_line(const char* module, const Failure& failure);
