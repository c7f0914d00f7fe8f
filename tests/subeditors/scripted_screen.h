// A Screen driven by a list of keys, for running a sub-editor inside the test process.
#pragma once

#include <deque>
#include <initializer_list>
#include <optional>
#include <string>

#include "editor/model/workspace.h"
#include "editor/session/mode_pass.h"
#include "editor/session/saved_copies.h"
#include "editor/session/undo_history.h"
#include "in_folder.h"
#include "platform/backend.h"
#include "platform/channels.h"
#include "platform/failure.h"
#include "platform/screen.h"

// Keys in order; "" is a poll that finds no key. When the keys run out the program ends,
// as a key script's end does.
class ScriptedBackend : public Backend {
public:
    std::deque<std::string> keys;

    std::optional<KeyPress> poll(const Frame&) override {
        if (keys.empty()) end_program(0);
        std::string code = keys.front();
        keys.pop_front();
        if (code.empty()) return std::nullopt;
        return KeyPress{code};
    }
    KeyPress wait(const Frame& frame) override {
        for (;;)
            if (std::optional<KeyPress> key = poll(frame)) return *key;
    }
    void discard_keys(const Frame&) override {}
    bool shift_held() const override { return false; }
    void finish(const Frame&) override {}
    bool interactive() const override { return false; }
};

class SubEditorTest : public InFolder {
protected:
    SubEditorTest() { screen.init_display(); }

    void press(std::initializer_list<std::string> keys) {
        backend.keys.insert(backend.keys.end(), keys);
    }
    // Runs a sub-editor; true when it returned, false when the keys ran out inside it.
    template <class Body>
    bool run(Body body) {
        try {
            body();
            return true;
        } catch (const ProgramEnd&) {
            return false;
        }
    }
    int pixel(int x, int y) const { return screen.read_pixel(x, y); }

    Workspace ws;
    ScriptedBackend backend;
    Screen screen{backend};
    Channels files;
    UndoHistory history{ws};
    SavedCopies saved{ws};
    EditorContext context{ws, screen, files, history, saved};
};
