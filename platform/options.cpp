#include "options.h"

#include <cstdio>
#include <string_view>

#ifndef MOSAIKO_VERSION
#error "MOSAIKO_VERSION comes from the project's version in CMake"
#endif

namespace {

int refuse(const ProgramUsage& program, const std::string& reason) {
    std::fprintf(stderr, "%s: %s\n%s", program.name, reason.c_str(), program.usage);
    return 2;
}

}  // namespace

std::optional<int> read_options(int argc, char** argv, const ProgramUsage& program,
                                ProgramOptions& options) {
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        const std::string_view option = argv[i];
        if (option == "--") {
            ++i;
            break;
        }
        if (option == "-h" || option == "--help") {
            std::fputs(program.usage, stdout);
            return 0;
        }
        if (option == "--version") {
            std::printf("%s %s\n", program.name, MOSAIKO_VERSION);
            return 0;
        }
        if (!program.editor_options)
            return refuse(program, "unknown option " + std::string(option));
        if (option == "-v" || option == "--verbose") {
            options.verbose = true;
        } else if (option == "--strict") {
            options.strict = true;
        } else if (option == "--preview") {
            if (i + 1 == argc) return refuse(program, "--preview needs a file name");
            options.preview = argv[++i];
        } else if (option.starts_with("--preview=")) {
            options.preview = option.substr(std::string_view("--preview=").size());
        } else {
            return refuse(program, "unknown option " + std::string(option));
        }
        if (options.preview.empty() && option.starts_with("--preview"))
            return refuse(program, "--preview needs a file name");
    }
    options.first_argument = i;
    return std::nullopt;
}
