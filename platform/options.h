// Options before the command-tail keywords: "-h"/"--help", "--version" for every program,
// and "-v"/"--verbose", "--preview FILE", "--strict" for the editor. What follows the options is
// the command tail, read as before; "--" ends the options.
#pragma once

#include <optional>
#include <string>

struct ProgramOptions {
    bool verbose = false;
    bool strict = false;     // every warning about a picture refuses it
    std::string preview;     // the map preview PNG to write; empty for none
    int first_argument = 1;  // argv index where the command tail starts
};

// What a program says about itself.
struct ProgramUsage {
    const char* name;     // "mosaiko"
    const char* usage;    // the help text, ending in a line break
    bool editor_options;  // takes -v, --preview and --strict
};

// Reads the options. Returns the exit status when the program ends here: 0 after printing
// the help or the version on standard output, 2 after an unknown option or a missing value
// (the reason and the usage on standard error); nothing when the program goes on.
std::optional<int> read_options(int argc, char** argv, const ProgramUsage& program,
                                ProgramOptions& options);
