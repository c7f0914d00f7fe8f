// Shared by the fuzz targets: each runs in a private scratch folder, writes its input as
// files there and runs the real import or load on a fresh workspace. A program end
// (refusal, "oops") is a normal outcome; any other failure report is a finding.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "editor/io/devices.h"
#include "editor/workspace.h"
#include "fake_console.h"
#include "platform/channels.h"
#include "platform/failure.h"

inline void enter_scratch_folder() {
    char name[] = "/tmp/mosaiko-fuzz-XXXXXX";
    if (!mkdtemp(name) || chdir(name) != 0) std::abort();
}

inline void write_file(const char* name, const uint8_t* data, size_t size) {
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

// Runs body on a fresh workspace; `allowed` names the one failure message that is expected.
template <class Body>
void run_fuzz_case(const std::vector<std::string>& answers, Body&& body,
                   const char* allowed = nullptr) {
    auto ws = std::make_unique<Workspace>();
    Channels files;
    FakeConsole console(answers);
    Devices devices{console, files};
    try {
        body(*ws, devices);
    } catch (const ProgramEnd&) {
    } catch (const Failure& failure) {
        if (!allowed || failure.message != allowed) {
            std::fprintf(stderr, "failure report: %s at %s\n", failure.message.c_str(),
                         failure.place.c_str());
            std::abort();
        }
        files.abandon_all();
        return;
    }
    files.close_all();
}
