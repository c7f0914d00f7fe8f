// In-process io tests: a workspace, real channels in a fresh current folder, and a run
// helper that turns a program end (refusal or script end) into its status.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editor/io/devices.h"
#include "editor/io/output_paths.h"
#include "editor/model/workspace.h"
#include "fake_console.h"
#include "picture_files.h"
#include "platform/channels.h"
#include "platform/failure.h"
#include "test_support.h"

class IoTest : public ::testing::Test {
public:
    static constexpr int returned = -1;  // the body came back without ending the program

protected:
    IoTest() : home_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir_.path());
    }
    ~IoTest() override {
        files.close_all();
        std::filesystem::current_path(home_);
    }

    // Runs body with the typed answers; the exit status, or `returned`. What the body
    // shows is kept in `printed` (and `reports`, `title`), what it writes on standard error
    // in `errors`.
    template <class Body>
    int run(Body&& body, const std::vector<std::string>& answers = {}) {
        FakeConsole console(answers, interactive_console);
        Devices devices{console, files, paths};
        int status = returned;
        testing::internal::CaptureStderr();
        try {
            body(devices);
        } catch (const ProgramEnd& end) {
            status = end.status;
        } catch (...) {
            errors = testing::internal::GetCapturedStderr();
            throw;
        }
        errors = testing::internal::GetCapturedStderr();
        printed = console.shown;
        reports = console.reports;
        title = console.title;
        key_waits = console.key_waits;
        files.close_all();
        return status;
    }

    Bytes file(const std::string& name) const { return read_bytes(dir_ / name); }
    void put_file(const std::string& name, const Bytes& bytes) const {
        write_bytes(dir_ / name, bytes);
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }
    // The names in the test's folder, or in its subfolder `folder`.
    std::set<std::string> names_in(const std::string& folder = "") const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_ / folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    TempDir dir_;
    std::filesystem::path home_;
    std::unique_ptr<Workspace> ws = std::make_unique<Workspace>();
    Channels files;
    OutputPaths paths;                 // the current folder unless a test names one
    bool interactive_console = false;  // a person watches the console
    std::string printed;
    std::string reports;
    std::string title;
    std::string errors;
    int key_waits = 0;
};
