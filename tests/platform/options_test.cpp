// Options before the command tail: what is taken, where the tail starts, and when the
// program ends at once.
#include "platform/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// By the tests below, the editor usage takes -v, --strict, -q, -o, --preview, --format and --name,
// while the packer usage refuses -v, -q, --strict and --format as unknown options.
constexpr ProgramUsage editor{"mosaiko", "Usage: mosaiko\n", true};
constexpr ProgramUsage packer{"nibpack", "Usage: nibpack\n", false};

// status is empty when the program may go on; otherwise it holds the exit status read_options
// chose, with out and err holding what it printed.
struct Outcome {
    std::optional<int> status;
    ProgramOptions options;
    std::string out, err;
};

// Puts the program name in front as argv[0] and captures stdout and stderr around read_options, so
// each case can check what was printed. argv points into args, which outlives the call.
Outcome read(std::vector<std::string> args, const ProgramUsage& program = editor) {
    args.insert(args.begin(), program.name);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    Outcome outcome;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    outcome.status = read_options(int(argv.size()), argv.data(), program, outcome.options);
    outcome.out = testing::internal::GetCapturedStdout();
    outcome.err = testing::internal::GetCapturedStderr();
    return outcome;
}

// first_argument is the argv index where the command tail begins. Options are read only up to the
// first word that is not an option, or to just past "--", so a later -v or --strict is a tail
// word.
TEST(ReadOptions, OptionsComeBeforeTheTail) {
    struct Case {
        std::vector<std::string> args;
        bool verbose;
        std::string preview;
        int first_argument;
        bool strict = false;
    };
    // For example, --verbose --preview map.png puts the tail at index 4, because --preview takes
    // the next word as its value; --preview=m.png keeps the value in the same word.
    for (const Case& c : std::vector<Case>{
             {{}, false, "", 1},
             {{"BATCH6", "pic.pcx"}, false, "", 1},
             {{"-v", "BATCH6pic.pcx"}, true, "", 2},
             {{"--verbose", "--preview", "map.png", "LOAD6", "x"}, true, "map.png", 4},
             {{"--preview=m.png", "-v"}, true, "m.png", 3},
             {{"--strict", "-v", "BATCH5", "x"}, true, "", 3, true},
             {{"--", "-v"}, false, "", 2},  // after "--" everything is the tail
             {{"LOAD6", "-v", "--strict"}, false, "", 1},
         }) {
        const Outcome o = read(c.args);
        EXPECT_FALSE(o.status.has_value()) << o.err;
        EXPECT_EQ(o.options.verbose, c.verbose);
        EXPECT_EQ(o.options.strict, c.strict);
        EXPECT_EQ(o.options.preview, c.preview);
        EXPECT_EQ(o.options.first_argument, c.first_argument);
        EXPECT_EQ(o.out + o.err, "");
    }
}

// Folder and quiet options: the folder is taken exactly as typed, in each spelling.
TEST(ReadOptions, OutputFolderAndQuiet) {
    struct Case {
        std::vector<std::string> args;
        std::string output_dir;
        bool quiet;
        int first_argument;
    };
    // Each spelling of the folder option keeps the value's case. With no tail words left,
    // first_argument equals argc, which is 4 in the second case.
    for (const Case& c : std::vector<Case>{
             {{"-o", "Out/Level1", "BATCH6x"}, "Out/Level1", false, 3},
             {{"--output-dir", "out", "-q"}, "out", true, 4},
             {{"--output-dir=OUT", "--quiet", "LOAD6x"}, "OUT", true, 3},
         }) {
        const Outcome o = read(c.args);
        EXPECT_FALSE(o.status.has_value()) << o.err;
        EXPECT_EQ(o.options.output_dir, c.output_dir);
        EXPECT_EQ(o.options.quiet, c.quiet);
        EXPECT_EQ(o.options.first_argument, c.first_argument);
    }
}

// Help and version end reading with status 0 and print to stdout, and -h acts before a later
// unknown -x. Any refusal gives status 2, with the reason and then the usage on stderr.
TEST(ReadOptions, HelpVersionAndRefusals) {
    struct Case {
        std::vector<std::string> args;
        const ProgramUsage& program;
        int status;
        std::string out, err;
    };
    // The version line is the program name, a blank and MOSAIKO_VERSION.
    const std::string version = std::string(" ") + MOSAIKO_VERSION + "\n";
    for (const Case& c : std::vector<Case>{
             {{"-h", "-x"}, editor, 0, "Usage: mosaiko\n", ""},
             {{"--help"}, packer, 0, "Usage: nibpack\n", ""},
             {{"--version"}, editor, 0, "mosaiko" + version, ""},
             {{"-x"}, editor, 2, "", "mosaiko: unknown option -x\nUsage: mosaiko\n"},
             {{"-v"}, packer, 2, "", "nibpack: unknown option -v\nUsage: nibpack\n"},
             {{"--strict"}, packer, 2, "", "nibpack: unknown option --strict\nUsage: nibpack\n"},
             {{"--preview"},
              editor,
              2,
              "",
              "mosaiko: --preview needs a file name\nUsage: mosaiko\n"},
             {{"--preview="},
              editor,
              2,
              "",
              "mosaiko: --preview needs a file name\nUsage: mosaiko\n"},
             {{"-o"}, editor, 2, "", "mosaiko: -o needs a folder name\nUsage: mosaiko\n"},
             {{"--output-dir="},
              editor,
              2,
              "",
              "mosaiko: --output-dir needs a folder name\nUsage: mosaiko\n"},
             {{"-q"}, packer, 2, "", "nibpack: unknown option -q\nUsage: nibpack\n"},
         }) {
        const Outcome o = read(c.args, c.program);
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(o.out, c.out);
        EXPECT_EQ(o.err, c.err);
    }
}

// The format defaults to bin, the last --format given wins, and --name keeps its blanks. Values
// are matched exactly, so C is refused where c is taken.
TEST(ReadOptions, FormatAndName) {
    struct Case {
        std::vector<std::string> args;
        ExportFormat format;
        std::string name;
        int first_argument;
    };
    for (const Case& c : std::vector<Case>{
             {{"BATCH6pic.png"}, ExportFormat::bin, "", 1},
             {{"--format", "c", "BATCH6pic.png"}, ExportFormat::c, "", 3},
             {{"--format=asm", "--name", "Level 1"}, ExportFormat::assembly, "Level 1", 4},
             {{"--format", "c", "--format=bin", "--name=x"}, ExportFormat::bin, "x", 5},
         }) {
        const Outcome o = read(c.args);
        EXPECT_FALSE(o.status.has_value()) << o.err;
        EXPECT_EQ(o.options.format, c.format) << c.args[0];
        EXPECT_EQ(o.options.name, c.name);
        EXPECT_EQ(o.options.first_argument, c.first_argument);
    }
    struct Refusal {
        std::vector<std::string> args;
        std::string reason;
    };
    // An empty value after = is refused like a missing value, and --formats is not taken as a
    // longer spelling of --format.
    for (const Refusal& c : std::vector<Refusal>{
             {{"--format", "C"}, "unknown --format value C (bin, c or asm)"},
             {{"--format=pascal", "BATCH6pic.png"},
              "unknown --format value pascal (bin, c or asm)"},
             {{"--format"}, "--format needs bin, c or asm"},
             {{"--format="}, "--format needs bin, c or asm"},
             {{"--name"}, "--name needs a name"},
             {{"--name="}, "--name needs a name"},
             {{"--formats"}, "unknown option --formats"},
         }) {
        const Outcome o = read(c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err, "mosaiko: " + c.reason + "\nUsage: mosaiko\n");
    }
    EXPECT_EQ(read({"--format", "c"}, packer).err,
              "nibpack: unknown option --format\nUsage: nibpack\n");
}

}  // namespace
