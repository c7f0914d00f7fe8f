#include "failure.h"

#include <string_view>

void fail(const std::string& message, SourcePlace where) {
    std::string_view file = where.file_name();
    file.remove_prefix(file.find_last_of('/') + 1);  // npos + 1 == 0 keeps a bare name
    throw Failure{message, std::string(file) + ":" + std::to_string(where.line())};
}

void end_program(int status) { throw ProgramEnd{status}; }
