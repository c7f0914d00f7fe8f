// Golden cases: each folder of tests/data/golden holds the inputs, the command line
// (`args`), perhaps a key script (`keys`) and, in expected/, the files the run must produce.
// When present, `status` (the exit status, else 0), `stdout` and `stderr` (compared whole)
// and `screen.sha256` (of the headless screen's content: its 320 x 200 colour numbers, then
// its 256 palette entries of red, green and blue, so that the PNG encoder's choices do not
// count) are checked too. A run that ends with a
// status other than 0 must leave the folder exactly as it found it. A new case is new files,
// not new code.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

const fs::path golden_dir = fs::path(TEST_DATA_DIR) / "golden";

std::vector<std::string> case_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(golden_dir))
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> lines_of(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string text_of(const fs::path& file) {
    const Bytes bytes = read_bytes(file);
    return std::string(bytes.begin(), bytes.end());
}

// Every file of the folder with its bytes.
std::map<std::string, Bytes> folder_contents(const fs::path& folder) {
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = read_bytes(entry.path());
    return files;
}

// The sha256 of the screen PNG's colour numbers and palette, as sha256sum writes it.
std::string screen_sha256(const fs::path& png) {
    const ScreenShot shot = read_screen_png(png);
    Bytes content = shot.pixels;
    for (const auto& entry : shot.palette)
        content.insert(content.end(), entry.begin(), entry.end());
    const fs::path raw = png.parent_path() / "screen.raw";
    write_bytes(raw, content);
    const RunResult r = run_in(png.parent_path(), "/usr/bin/sha256sum", {raw.string()});
    return r.out.substr(0, r.out.find(' '));
}

// "" when equal, else where the files first differ.
std::string difference(const Bytes& actual, const Bytes& expected) {
    const size_t common = std::min(actual.size(), expected.size());
    for (size_t i = 0; i < common; ++i)
        if (actual[i] != expected[i])
            return "byte " + std::to_string(i) + " is " + std::to_string(actual[i]) +
                   ", expected " + std::to_string(expected[i]);
    if (actual.size() != expected.size())
        return "length " + std::to_string(actual.size()) + ", expected " +
               std::to_string(expected.size());
    return "";
}

class Golden : public testing::TestWithParam<std::string> {};

TEST_P(Golden, RunProducesTheExpectedFiles) {
    const fs::path source = golden_dir / GetParam();
    TempDir dir;
    for (const auto& entry : fs::directory_iterator(source))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), dir / entry.path().filename().string());
    std::vector<std::pair<std::string, std::string>> env;
    if (fs::exists(source / "keys")) env.push_back({"MOSAIKO_KEYS", (dir / "keys").string()});

    TempDir screen_dir;  // outside the case's folder, which a refusal must leave as it was
    if (fs::exists(source / "screen.sha256"))
        env.push_back({"MOSAIKO_SCREEN", (screen_dir / "screen.png").string()});
    const std::map<std::string, Bytes> before = folder_contents(dir.path());

    const RunResult run = run_in(dir.path(), MOSAIKO_BIN, lines_of(source / "args"), env);
    const int status = fs::exists(source / "status") ? std::stoi(text_of(source / "status")) : 0;
    ASSERT_EQ(run.status, status) << run.out << run.err;
    if (fs::exists(source / "stdout")) {
        EXPECT_EQ(run.out, text_of(source / "stdout"));
    }
    if (fs::exists(source / "stderr")) {
        EXPECT_EQ(run.err, text_of(source / "stderr"));
    }
    if (fs::exists(source / "screen.sha256")) {
        const std::string expected = text_of(source / "screen.sha256");
        EXPECT_EQ(screen_sha256(screen_dir / "screen.png") + "\n", expected)
            << "actual screen hash above; write it to screen.sha256 when the new screen is right";
    }
    if (status != 0) {
        EXPECT_TRUE(folder_contents(dir.path()) == before) << "the folder changed";
    }
    if (!fs::exists(source / "expected")) return;
    for (const auto& entry : fs::directory_iterator(source / "expected")) {
        const std::string name = entry.path().filename().string();
        ASSERT_TRUE(fs::exists(dir / name)) << name << " was not written";
        EXPECT_EQ(difference(read_bytes(dir / name), read_bytes(entry.path())), "") << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, testing::ValuesIn(case_names()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
