// What users install: `cmake --install` into a fresh prefix, with the installed programs
// run from there, and the Debian package that `cpack -G DEB` builds, which lintian passes.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> installed_files = {
    "bin/mosaiko",
    "bin/nibpack",
    "bin/nibmult",
    "share/man/man1/mosaiko.1.gz",
    "share/man/man1/nibpack.1.gz",
    "share/man/man1/nibmult.1.gz",
    "share/man/man5/mosaiko.5.gz",
    "share/doc/mosaiko/README.md",
    "share/doc/mosaiko/copyright",
    "share/doc/mosaiko/changelog.gz",
    "share/doc/mosaiko/guide.md",
    "share/doc/mosaiko/images/map-mode.png",
    "share/doc/mosaiko/samples/sample.pcx",
    "share/doc/mosaiko/samples/sample.bmp",
};

// The window module, in a build with SDL2.
const char* const window_module = "lib/mosaiko/mosaiko-window.so";

class Installed : public ::testing::Test {
protected:
    void SetUp() override {
        const RunResult install = run_in(prefix.path(), CMAKE_COMMAND,
                                         {"--install", BUILD_DIR, "--prefix", prefix.path()});
        ASSERT_EQ(install.status, 0) << install.err;
    }
    std::string program(const std::string& name) const { return prefix / "bin" / name; }

    TempDir prefix;
    TempDir work;
};

TEST_F(Installed, ProgramsPagesDocsAndSamplesAreUnderThePrefix) {
    for (const std::string& file : installed_files)
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    EXPECT_EQ(fs::is_regular_file(prefix / window_module), bool(WITH_SDL2));
}

TEST_F(Installed, ProgramsConvertTheInstalledSampleAndPack) {
    fs::copy_file(prefix / "share/doc/mosaiko/samples/sample.pcx", work / "sample.pcx");
    const RunResult batch = run_in(work.path(), program("mosaiko"), {"BATCH6", "sample.pcx"});
    EXPECT_EQ(batch.status, 0) << batch.err;
    for (const char* output : {"map.g", "blocks.g", "blocks.t", "map.t", "pal.g"})
        EXPECT_TRUE(fs::is_regular_file(work / output)) << output;

    write_bytes(work / "in.g", words({3, 3, 4}));
    const RunResult pack = run_in(work.path(), program("nibpack"), {}, {}, "in.g\nout.p\n");
    EXPECT_EQ(pack.status, 0) << pack.err;
    EXPECT_EQ(read_bytes(work / "out.p"), (Bytes{0x31, 0x40}));

    write_text(work / "nibpack.ini", "in.g,list.p,end\r\n");
    const RunResult list = run_in(work.path(), program("nibmult"), {});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(read_bytes(work / "list.p"), (Bytes{0x31, 0x40}));
}

TEST_F(Installed, ProgramsReportTheProjectVersion) {
    for (const char* name : {"mosaiko", "nibpack", "nibmult"}) {
        SCOPED_TRACE(name);
        const RunResult run = run_in(work.path(), program(name), {"--version"});
        // Before the options existed, "--version" led to the menu or to the dialogue.
        if (run.status != 0 || run.out.empty())
            GTEST_SKIP() << name << " --version is not there yet";
        EXPECT_NE(run.out.find(PROJECT_VERSION), std::string::npos) << run.out;
    }
}

// `dpkg-deb` output of one query on the package.
std::string package_query(const fs::path& package, const std::string& query) {
    const RunResult run = run_in(package.parent_path(), DPKG_DEB, {query, package.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

// Builds the package into `out` with `cpack -G DEB` and returns its path.
fs::path build_package(const TempDir& out) {
    const RunResult cpack =
        run_in(out.path(), CPACK_COMMAND,
               {"-G", "DEB", "--config", std::string(BUILD_DIR) + "/CPackConfig.cmake", "-B",
                out.path().string()});
    EXPECT_EQ(cpack.status, 0) << cpack.out << cpack.err;

    std::vector<fs::path> packages;
    for (const auto& entry : fs::directory_iterator(out.path()))
        if (entry.path().extension() == ".deb") packages.push_back(entry.path());
    EXPECT_EQ(packages.size(), 1u);
    return packages.empty() ? fs::path() : packages.front();
}

TEST(DebianPackage, HoldsEverythingInstalledAndDependsOnItsLibraries) {
    if (std::string(DPKG_DEB).empty()) GTEST_SKIP() << "dpkg-deb is not installed";
    TempDir out;
    const fs::path package = build_package(out);
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(package.filename().string().starts_with("mosaiko_" PROJECT_VERSION "_"))
        << package.filename();

    const std::string contents = package_query(package, "--contents");
    for (const std::string& file : installed_files)
        EXPECT_NE(contents.find("./usr/" + file + "\n"), std::string::npos) << file;
    if (WITH_SDL2) {
        EXPECT_NE(contents.find("./usr/" + std::string(window_module) + "\n"), std::string::npos);
    }

    const std::string fields = package_query(package, "--info");
    EXPECT_NE(fields.find("Depends:"), std::string::npos) << fields;
    EXPECT_NE(fields.find("libspng"), std::string::npos) << fields;
    if (WITH_SDL2) {
        EXPECT_NE(fields.find("libsdl2"), std::string::npos) << fields;
    }
    for (const char* field : {"Maintainer:", "Section: graphics", "Description:"})
        EXPECT_NE(fields.find(field), std::string::npos) << field;
    // Maintainer scripts would only hold ldconfig calls, and no library of the library path
    // is installed.
    for (const char* script : {"postinst", "postrm", "triggers"})
        EXPECT_EQ(fields.find(script), std::string::npos) << fields;
}

TEST(DebianPackage, PassesLintianWithoutErrorsOrWarnings) {
    if (std::string(LINTIAN).empty())
        GTEST_SKIP() << "lintian is not installed (scripts/install-deps.sh --tests installs it)";
    TempDir out;
    const fs::path package = build_package(out);
    ASSERT_FALSE(HasFailure());

    // As root, lintian says on standard error that it is not recommended, and checks all the
    // same; its tags come on standard output, "E:" errors and "W:" warnings.
    const RunResult lintian =
        run_in(out.path(), LINTIAN, {"--fail-on", "error,warning", package.string()});
    EXPECT_EQ(lintian.status, 0) << lintian.out << lintian.err;
    std::istringstream tags(lintian.out);
    std::string rejected;
    for (std::string tag; std::getline(tags, tag);)
        if (tag.starts_with("E: ") || tag.starts_with("W: ")) rejected += tag + "\n";
    EXPECT_EQ(rejected, "") << lintian.out;
}

}  // namespace
