// The installed mosaiko in its window under a virtual X server: the window module is found in
// the prefix's lib/mosaiko from bin/, and the editor works in it.
#include <filesystem>
#include <string>

#include "test_support.h"
#include "window_run.h"

namespace {

namespace fs = std::filesystem;

TEST_F(WindowTest, InstalledMosaikoOpensItsWindowFromThePrefix) {
    TempDir prefix;
    const RunResult install =
        run_in(prefix.path(), CMAKE_COMMAND, {"--install", BUILD_DIR, "--prefix", prefix.path()});
    ASSERT_EQ(install.status, 0) << install.err;
    ASSERT_TRUE(fs::is_regular_file(prefix / "lib/mosaiko/mosaiko-window.so"));

    WindowRun w((prefix / "bin/mosaiko").string(), "LOAD6SAMPLE.PCX",
                "wait_title ^mosaiko - SAMPLE\\.PCX - Map - cell 1,1 tile\n"
                "key x\n",
                {SAMPLE_PCX});
    ASSERT_EQ(w.run.status, 0) << read_text(w.dir / "status.txt") << w.run.out << w.run.err;
    EXPECT_EQ(read_text(w.dir / "status.txt"), "status 0\n");
    EXPECT_EQ(read_text(w.dir / "program.err"), "");
}

}  // namespace
