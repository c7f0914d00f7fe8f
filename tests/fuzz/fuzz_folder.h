// Shared by the fuzz targets: each runs in a private scratch folder, writes its input as
// files there and runs the real import or load on a fresh workspace. A program end
// (refusal, "oops") is a normal outcome; any other failure report is a finding.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/io/devices.h"
#include "editor/io/output_paths.h"
#include "editor/model/workspace.h"
#include "fake_console.h"
#include "platform/channels.h"
#include "platform/failure.h"

using FileBytes = std::vector<uint8_t>;

// A fresh folder under $TMPDIR (else /tmp) becomes the current folder.
inline void enter_scratch_folder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/mosaiko-fuzz-XXXXXX";
    if (!mkdtemp(name.data()) || chdir(name.c_str()) != 0) std::abort();
}

// Removes everything a previous input left in the scratch folder, so that each input runs
// on the same files whatever ran before it.
inline void clear_scratch_folder() {
    for (const auto& entry : std::filesystem::directory_iterator("."))
        std::filesystem::remove_all(entry.path());
}

inline void write_file(const char* name, const uint8_t* data, size_t size) {
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

inline void write_file(const char* name, const FileBytes& bytes) {
    write_file(name, bytes.data(), bytes.size());
}

inline FileBytes read_file(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The little-endian 16-bit word at byte `at`; bytes past the end count as 0, as a read does.
inline Word word_at(const FileBytes& bytes, size_t at) {
    const int low = at < bytes.size() ? bytes[at] : 0;
    const int high = at + 1 < bytes.size() ? bytes[at + 1] : 0;
    return static_cast<Word>(low | high << 8);
}

inline void append_word(FileBytes& bytes, int word) {
    bytes.push_back(static_cast<uint8_t>(word));
    bytes.push_back(static_cast<uint8_t>(word >> 8));
}

// What writing `head` over the start of a file holding `before` leaves in it: the head,
// then the old bytes beyond it.
inline FileBytes written_over(FileBytes head, const FileBytes& before) {
    if (before.size() > head.size())
        head.insert(head.end(), before.begin() + head.size(), before.end());
    return head;
}

// A broken invariant is a finding: the fuzzer keeps the input that broke it.
inline void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

// The next part of a fuzz input: `size` bytes, or what is left when fewer remain.
class InputParts {
public:
    InputParts(const uint8_t* data, size_t size) : at_(data), left_(size) {}

    size_t left() const { return left_; }
    // 0 when no byte is left.
    uint8_t byte() { return left_ ? (--left_, *at_++) : 0; }
    // A little-endian word, 0 for missing bytes.
    size_t word() {
        const size_t low = byte();
        return low | size_t(byte()) << 8;
    }
    FileBytes take(size_t size) {
        size = std::min(size, left_);
        FileBytes part(at_, at_ + size);
        at_ += size;
        left_ -= size;
        return part;
    }

private:
    const uint8_t* at_;
    size_t left_;
};

// Runs body on a fresh workspace; `allowed` names the failure messages that are expected.
template <class Body>
void run_fuzz_case(const std::vector<std::string>& answers, Body&& body,
                   std::initializer_list<std::string_view> allowed = {}) {
    auto ws = std::make_unique<Workspace>();
    Channels files;
    FakeConsole console(answers);
    const OutputPaths paths;
    Devices devices{console, files, paths};
    try {
        body(*ws, devices);
    } catch (const ProgramEnd&) {
    } catch (const Failure& failure) {
        if (std::find(allowed.begin(), allowed.end(), failure.message) == allowed.end()) {
            std::fprintf(stderr, "failure report: %s at %s\n", failure.message.c_str(),
                         failure.place.c_str());
            std::abort();
        }
        files.abandon_all();
        return;
    }
    files.close_all();
}
