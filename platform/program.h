// The one place where a program ends: the body runs inside run_program, which turns a
// normal end, a refusal or a failure into the exit status and the error report.
#pragma once

#include <functional>

class Channels;
class Console;

// module: "MOSAIKO", "NIBPACK" or "NIBMULT". on_end runs at every kind of end, after the
// channels are closed (the headless display writes its screen PNG there).
// Returns the exit status: 0 normal end, 1 refusal, 2 error report.
int run_program(const char* module, Console& console, Channels& channels,
                const std::function<void()>& body,
                const std::function<void()>& on_end = {});
