// The command line as a user may type it: options first, then the command tail and its
// keyword. Input: the arguments, separated by NUL bytes (an argument holds none). Checks
// that options end where the tail starts and that a keyword's name is the end of the tail,
// as typed.
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "editor/startup/startup.h"
#include "fuzz_folder.h"
#include "platform/command_tail.h"
#include "platform/options.h"

namespace {

constexpr ProgramUsage usage{"mosaiko", "Usage: mosaiko\n", true};

}  // namespace

// The usage and the version go to standard output and error; the fuzzer's own report must
// not drown in them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"mosaiko"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] != 0) {
            current += char(data[i]);
            continue;
        }
        args.push_back(current);
        current.clear();
    }
    if (!current.empty()) args.push_back(current);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int argc = int(args.size());

    ProgramOptions options;
    if (read_options(argc, argv.data(), usage, options)) return 0;
    require(options.first_argument >= 1 && options.first_argument <= argc,
            "the tail starts within the arguments");
    const std::string tail = typed_tail(argc, argv.data(), options.first_argument);
    if (const std::optional<Keyword> keyword = read_keyword(tail))
        require(tail.ends_with(keyword->file_name), "the name is the end of the tail");
    return 0;
}
