// In-process editor tests: a workspace, a Screen over a backend that hands out scripted
// keys, and channels working in a fresh folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/model/workspace.h"
#include "editor/modes/main_loop.h"
#include "editor/session/mode_pass.h"
#include "editor/session/saved_copies.h"
#include "editor/session/undo_history.h"
#include "editor/view/view.h"
#include "platform/backend.h"
#include "platform/channels.h"
#include "platform/screen.h"
#include "test_support.h"

// Thrown when the script has no key left, so that a loop that polls (the main loop or a
// sub-editor) comes back to the test.
struct ScriptEnd {};

class ScriptBackend : public Backend {
public:
    std::deque<KeyPress> keys;

    std::optional<KeyPress> poll(const Frame&) override {
        if (keys.empty()) {
            if (++empty_polls_ > 2) throw ScriptEnd{};
            return std::nullopt;
        }
        empty_polls_ = 0;
        KeyPress key = keys.front();
        keys.pop_front();
        return key;
    }
    KeyPress wait(const Frame& frame) override {
        if (keys.empty()) throw ScriptEnd{};
        return *poll(frame);
    }
    void discard_keys(const Frame&) override { keys.clear(); }
    bool shift_held() const override { return false; }
    void finish(const Frame&) override {}
    bool interactive() const override { return false; }

private:
    int empty_polls_ = 0;
};

class EditorTest : public ::testing::Test {
protected:
    EditorTest() : old_dir_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir_.path());
        screen.init_display();
    }
    ~EditorTest() override {
        files.close_all();
        std::filesystem::current_path(old_dir_);
    }

    // One main-loop pass per key ("" is a pass that finds no key).
    void pass(const std::string& key, bool shift = false) {
        if (!key.empty()) backend.keys.push_back({key, shift});
        main_pass(context);
    }
    void passes(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) pass(key);
    }
    // Runs the main loop over the keys until the script has run out.
    void run_keys(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) backend.keys.push_back({key, false});
        try {
            for (;;) main_pass(context);
        } catch (const ScriptEnd&) {
        }
    }
    int pixel(int x, int y) const { return screen.read_pixel(x, y); }
    Bytes file(const std::string& name) const { return read_bytes(dir_ / name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }

    TempDir dir_;
    std::filesystem::path old_dir_;
    std::unique_ptr<Workspace> ws_ptr = std::make_unique<Workspace>();
    Workspace& ws = *ws_ptr;
    ScriptBackend backend;
    Screen screen{backend};
    Channels files;
    UndoHistory history{ws};
    SavedCopies saved{ws};
    EditorContext context{ws, screen, files, history, saved};
};

// Fills tile t with pixel k = value(k).
template <typename F>
void fill_tile(Workspace& ws, int t, F value) {
    for (int k = 1; k <= 64; ++k) ws.TileBank[t][k] = static_cast<Word>(value(k));
}

// The text layer's rendering of `text` at (row, column) in `colour`, as a reference for
// comparing screen areas.
inline Frame rendered_text(int row, int column, const std::string& text, int colour) {
    ScriptBackend backend;
    Screen screen(backend);
    screen.init_display();
    screen.set_text_colour(colour);
    screen.locate(row, column);
    screen.print_text(text, false);
    return screen.frame();
}
