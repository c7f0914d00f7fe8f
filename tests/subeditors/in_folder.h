// Runs a test inside a fresh folder: the slot files are named relative to the current one.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"

class InFolder : public testing::Test {
protected:
    InFolder() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder_.path());
    }
    ~InFolder() override { std::filesystem::current_path(previous_); }

    Bytes file(const std::string& name) const { return read_bytes(folder_ / name); }
    void put_file(const std::string& name, const Bytes& bytes) const {
        write_bytes(folder_ / name, bytes);
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(folder_ / name); }

private:
    TempDir folder_;
    std::filesystem::path previous_;
};
