/*
 * Reads the leading options of the command line into ProgramOptions and records where the command
 * tail begins, stopping at the first argument without a leading '-' or just after "--". Help and
 * version end the run with status 0. An unknown option or an empty value prints a usage error and
 * gives status 2. Programs without editor options accept only help, version and "--".
 */
#include "options.h"

#include <cstdio>
#include <string_view>
#include <utility>

#ifndef MOSAIKO_VERSION
#error "MOSAIKO_VERSION comes from the project's version in CMake"
#endif

int usage_error(const ProgramUsage& program, const std::string& reason) {
    std::fprintf(stderr, "%s: %s\n%s", program.name, reason.c_str(), program.usage);
    return 2;
}

namespace {

// The value of the option `name` at argv[i], given as the next argument (i moves onto it) or
// after "="; nothing when argv[i] is another option, "" when the value is missing.
std::optional<std::string_view> option_value(int argc, char** argv, int& i, std::string_view name) {
    const std::string_view option = argv[i];
    // With "--name NAME", i moves onto NAME so that the loop's ++i skips it. As the last argument
    // the value is empty, which each caller reports as missing.
    if (option == name) return i + 1 == argc ? std::string_view() : std::string_view(argv[++i]);
    // Requiring '=' right after the name keeps "--names" from matching "--name".
    if (option.starts_with(name) && option.substr(name.size()).starts_with('='))
        return option.substr(name.size() + 1);
    return std::nullopt;
}

constexpr std::pair<std::string_view, ExportFormat> export_formats[] = {
    {"bin", ExportFormat::bin},
    {"c", ExportFormat::c},
    {"asm", ExportFormat::assembly},
};

std::optional<ExportFormat> export_format(std::string_view value) {
    for (const auto& [text, format] : export_formats)
        if (value == text) return format;
    return std::nullopt;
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
            return usage_error(program, "unknown option " + std::string(option));
        if (option == "-v" || option == "--verbose") {
            options.verbose = true;
        } else if (option == "--strict") {
            options.strict = true;
        } else if (option == "-q" || option == "--quiet") {
            options.quiet = true;
        } else if (auto preview = option_value(argc, argv, i, "--preview")) {
            if (preview->empty()) return usage_error(program, "--preview needs a file name");
            options.preview = *preview;
        } else if (auto format = option_value(argc, argv, i, "--format")) {
            if (format->empty()) return usage_error(program, "--format needs bin, c or asm");
            const std::optional<ExportFormat> known = export_format(*format);
            if (!known)
                return usage_error(
                    program, "unknown --format value " + std::string(*format) + " (bin, c or asm)");
            options.format = *known;
        } else if (auto name = option_value(argc, argv, i, "--name")) {
            if (name->empty()) return usage_error(program, "--name needs a name");
            options.name = *name;
        } else if (auto folder = option_value(argc, argv, i,
                                              option.starts_with("--") ? "--output-dir" : "-o")) {
            // spelled is the option as typed without any "=value", so the message names -o or
            // --output-dir as it was used.
            const std::string_view spelled = option.substr(0, option.find('='));
            if (folder->empty())
                return usage_error(program, std::string(spelled) + " needs a folder name");
            options.output_dir = *folder;
        } else if (option == "--watch") {
            options.watch = true;
        } else {
            return usage_error(program, "unknown option " + std::string(option));
        }
    }
    // After "--", i already points past it; after a non-option argument, i points at that
    // argument.
    options.first_argument = i;
    return std::nullopt;
}
