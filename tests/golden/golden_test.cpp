// Golden cases: each folder of tests/data/golden holds the inputs, the command line
// (`args`), perhaps a key script (`keys`) and, in expected/, the files the run must produce.
// A new case is new files, not new code.
#include <gtest/gtest.h>

#include <fstream>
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
        if (entry.is_regular_file()) fs::copy_file(entry.path(), dir / entry.path().filename().string());
    std::vector<std::pair<std::string, std::string>> env;
    if (fs::exists(source / "keys")) env.push_back({"MOSAIKO_KEYS", (dir / "keys").string()});

    const RunResult run = run_in(dir.path(), MOSAIKO_BIN, lines_of(source / "args"), env);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    for (const auto& entry : fs::directory_iterator(source / "expected")) {
        const std::string name = entry.path().filename().string();
        ASSERT_TRUE(fs::exists(dir / name)) << name << " was not written";
        EXPECT_EQ(difference(read_bytes(dir / name), read_bytes(entry.path())), "") << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, testing::ValuesIn(case_names()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
