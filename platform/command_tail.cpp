/*
 * Joins the command-line arguments into one tail as typed, and makes ASCII letters capitals for
 * keyword matching.
 */
#include "command_tail.h"

std::string typed_tail(int argc, char** argv, int first) {
    std::string tail;
    for (int i = first; i < argc; ++i) {
        if (i > first) tail += ' ';
        tail += argv[i];
    }
    // An all-blank tail gives npos here, which erases it whole.
    tail.erase(0, tail.find_first_not_of(" \t"));
    return tail;
}

std::string upper_cased(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}
