// Options before the command-tail keywords: "-h"/"--help", "--version" for every program,
// and "-v"/"--verbose", "-q"/"--quiet", "--preview FILE", "-o"/"--output-dir DIR",
// "--strict", "--format bin|c|asm", "--name NAME", "--watch" for the editor. An option's value
// follows it as the next argument or after "=". What follows the options is the command tail,
// read as before; "--" ends the options.
#pragma once

#include <optional>
#include <string>

// What a batch run writes beside the binary exports for a game's build.
enum class ExportFormat {
    bin,       // nothing more
    c,         // NAME.h, the exports as C arrays
    assembly,  // NAME.inc, the exports as .db / .dw lines
};

struct ProgramOptions {
    bool verbose = false;
    bool strict = false;  // every warning about a picture refuses it
    bool quiet = false;   // errors only: no warnings, no summary
    std::string preview;  // the map preview PNG to write; empty for none
    ExportFormat format = ExportFormat::bin;
    std::string name;        // --name as typed; empty for the picture's base name
    std::string output_dir;  // the folder of every file the run writes; empty for the current
    bool watch = false;      // convert again whenever the batch keyword's inputs change
    int first_argument = 1;  // argv index where the command tail starts
};

// What a program says about itself.
struct ProgramUsage {
    const char* name;     // "mosaiko"
    const char* usage;    // the help text, ending in a line break
    bool editor_options;  // takes -v, -q, --preview, -o, --strict, --format, --name, --watch
};

// A command line the program cannot run: "<name>: <reason>" and the usage on standard
// error. Returns the exit status, 2.
int usage_error(const ProgramUsage& program, const std::string& reason);

// Reads the options. Returns the exit status when the program ends here: 0 after printing
// the help or the version on standard output, 2 after an unknown option or a missing value
// (the reason and the usage on standard error); nothing when the program goes on.
std::optional<int> read_options(int argc, char** argv, const ProgramUsage& program,
                                ProgramOptions& options);
