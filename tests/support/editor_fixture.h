// In-process editor tests: a workspace, a Screen over a backend fed keys the way a key
// script feeds the headless editor, channels in a fresh folder, the undo history and the
// saved copies. A test runs one main-loop pass, or the main loop or a sub-editor until the
// keys run out.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/io/output_paths.h"
#include "editor/model/workspace.h"
#include "editor/modes/main_loop.h"
#include "editor/session/mode_pass.h"
#include "editor/session/saved_copies.h"
#include "editor/session/undo_history.h"
#include "editor/view/view.h"
#include "platform/backend.h"
#include "platform/channels.h"
#include "platform/failure.h"
#include "platform/key_script.h"
#include "platform/noted_title.h"
#include "platform/screen.h"
#include "test_support.h"

// How a run ends when no key is left: a normal program end, so that the editor unwinds
// from it as from the end of a headless key script, and a test can still tell it from "x".
struct KeysRanOut : ProgramEnd {};

// The headless backend's rules over keys that a test may add between runs: once the keys
// are used up, two polls find no key, then the program ends (KeysRanOut); a wait with no
// key left ends it at once.
class ScriptedBackend : public Backend {
public:
    std::deque<ScriptStep> keys;  // std::nullopt: a poll that finds no key ({Pause})

    std::optional<KeyPress> poll(const Frame& frame) override;
    // Skips the polls that find no key, as a typed answer does in a script.
    KeyPress wait(const Frame& frame) override;
    // Keeps every key: each one the test gave is meant.
    void discard_keys(const Frame&) override {}
    bool shift_held() const override { return false; }
    void finish(const Frame&) override {}
    bool interactive() const override { return false; }

    // The title as a window would show it, on a clock the test sets.
    NotedTitle title;
    uint64_t now_ms = 0;
    void set_title(const std::string& text) override { title.set(text); }
    void note(const std::string& text) override { title.note(text, now_ms); }

private:
    static constexpr int empty_polls_at_end = 2;
    int empty_polls_ = 0;
};

// While it lives, `folder` is the current folder: the editor names its files relative to it.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::filesystem::path& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path previous_;
};

class EditorTest : public ::testing::Test {
protected:
    EditorTest() { screen.init_display(); }

    // Adds keys to the script; "" is a poll that finds no key.
    void press(const std::vector<std::string>& keys);
    // One main-loop pass with this key ("" for a pass that finds none).
    void pass(const std::string& key, bool shift = false);
    void passes(const std::vector<std::string>& keys);
    // Runs body (a pass, the main loop or a sub-editor) over the keys given so far: true when
    // it returned, false when the keys ran out inside it. Any other program end goes on up.
    template <class Body>
    bool run(Body body) {
        try {
            body();
            return true;
        } catch (const KeysRanOut&) {
            return false;
        }
    }
    // Runs the main loop over the keys until they have run out.
    void run_keys(const std::vector<std::string>& keys);

    int pixel(int x, int y) const { return screen.read_pixel(x, y); }
    Bytes file(const std::string& name) const { return read_bytes(folder / name); }
    void put_file(const std::string& name, const Bytes& bytes) const {
        write_bytes(folder / name, bytes);
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(folder / name); }

    TempDir folder;

private:
    // Left only after the channels below have dropped their unfinished files in it.
    CurrentFolder inside_{folder.path()};

protected:
    Workspace ws;
    ScriptedBackend backend;
    Screen screen{backend};
    Channels files;
    const OutputPaths paths;
    UndoHistory history{ws};
    SavedCopies saved{ws};
    EditorContext context{ws, screen, files, paths, history, saved};
};

// Fills tile t with pixel k = value(k).
template <typename F>
void fill_tile(Workspace& ws, int t, F value) {
    for (int k = 1; k <= 64; ++k) ws.TileBank[t][k] = static_cast<Word>(value(k));
}

// The text layer's rendering of `text` at (row, column) in `colour`, as a reference for
// comparing screen areas.
Frame rendered_text(int row, int column, const std::string& text, int colour);
