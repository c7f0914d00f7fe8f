// A program in its own window under a virtual X server, driven by xdotool steps (see
// drive_window.sh). Tests skip themselves where xvfb-run or xdotool is missing.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

// The full path of a program found on PATH, or "".
std::string on_path(const std::string& name);
std::string read_text(const std::filesystem::path& file);

// Runs program (arguments separated by blanks) in a fresh folder holding the given files.
struct WindowRun {
    WindowRun(const std::string& program, const std::string& args, const std::string& steps,
              const std::vector<std::filesystem::path>& files = {});
    TempDir dir;
    RunResult run;
};

class WindowTest : public testing::Test {
protected:
    void SetUp() override;
};
