/*
 * Both calls end by throwing, so control unwinds to whoever catches Failure or ProgramEnd.
 */
#include "failure.h"

#include <utility>

void fail(std::string message, std::string place, std::string detail) {
    throw Failure{std::move(message), std::move(place), std::move(detail)};
}

void end_program(int status) { throw ProgramEnd{status}; }
