// The window lives in a module of its own, loaded only when a window opens: batch and
// headless runs and the packers never load SDL, and a missing module is an error only when a
// window was asked for by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "picture_files.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

// Without a display named, no window can open; an empty variable names none.
const Env no_display = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};

// Everything the dynamic loader wrote while the program ran (LD_DEBUG=libs), dlopen included.
std::string loader_log(const fs::path& dir) {
    std::string log;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("loader."))
            for (uint8_t byte : read_bytes(entry.path())) log += char(byte);
    return log;
}

TEST(WindowModule, RunsWithoutAWindowLoadNoSdl) {
    struct Case {
        const char* what;
        std::string program;
        std::vector<std::string> args;
        Env env;
        std::string input;
    };
    const std::vector<Case> cases = {
        {"batch", MOSAIKO_BIN, {"BATCH6PIC.PCX"}, {}, ""},
        {"headless", MOSAIKO_BIN, {"LOAD6PIC.PCX"}, {}, "x"},
        {"no display", MOSAIKO_BIN, {"LOAD6PIC.PCX"}, {{"MOSAIKO_VIDEO", ""}}, "x"},
        {"nibpack", NIBPACK_BIN, {}, {}, "in.g\nout.p\n"},
        {"nibmult", NIBMULT_BIN, {}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        write_bytes(dir / "PIC.PCX", pcx_file(tiled_picture(2, 2, {1, 2, 2, 3}), false));
        write_bytes(dir / "in.g", words({3, 3, 4}));
        write_text(dir / "nibpack.ini", "in.g,list.p,end\r\n");
        Env env = no_display;
        env.insert(env.end(),
                   {{"LD_DEBUG", "libs"}, {"LD_DEBUG_OUTPUT", (dir / "loader").string()}});
        env.insert(env.end(), c.env.begin(), c.env.end());
        const RunResult run = run_in(dir.path(), c.program, c.args, env, c.input);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string log = loader_log(dir.path());
        EXPECT_NE(log.find("libc.so"), std::string::npos) << "no loader log";
        EXPECT_EQ(log.find("libSDL2"), std::string::npos) << log;
    }
}

// mosaiko alone in a folder, with no module beside it or in ../lib/mosaiko.
TEST(WindowModule, MissingModuleFailsOnlyAWindowAskedFor) {
    TempDir dir;
    fs::create_directories(dir / "bin");
    const fs::path lonely = dir / "bin" / "mosaiko";
    fs::copy_file(MOSAIKO_BIN, lonely);

    const RunResult asked = run_in(dir.path(), lonely, {}, {{"MOSAIKO_VIDEO", "window"}}, "x");
    EXPECT_EQ(asked.status, 2);
    EXPECT_NE(asked.err.find("\nCannot open a window: mosaiko-window.so is missing (looked in "),
              std::string::npos)
        << asked.err;
    EXPECT_NE(asked.err.find("\nmosaiko: mosaiko-window.so is missing (looked in "),
              std::string::npos)
        << asked.err;

    // A display named but no module: headless, as without a display.
    const RunResult fallen_back =
        run_in(dir.path(), lonely, {}, {{"MOSAIKO_VIDEO", ""}, {"DISPLAY", ":99"}}, "x");
    EXPECT_EQ(fallen_back.status, 0) << fallen_back.err;
    EXPECT_EQ(fallen_back.err, "");
}

}  // namespace
