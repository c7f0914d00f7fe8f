// A note on standard error that is not a failure (a batch run's summary); the error report
// of a failure goes through run_program.
#pragma once

#include <string_view>

// Writes line and a line break to standard error.
void print_error_line(std::string_view line);
