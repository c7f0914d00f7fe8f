// The backend for scripts and tests: keys from a key script, nothing shown, the last
// frame saved as PNG at the end.
#pragma once

#include <string>
#include <vector>

#include "backend.h"
#include "key_script.h"

class HeadlessBackend : public Backend {
public:
    // screen_file: where finish writes the frame as PNG; empty for nowhere.
    HeadlessBackend(std::vector<ScriptStep> script, std::string screen_file);

    // The next script step; once the script is used up, two empty polls, then the program
    // ends normally (so the last key's drawing is complete on the frame).
    std::optional<KeyPress> poll(const Frame& frame) override;
    // The next key, skipping {Pause}; the end of the script ends the program normally.
    KeyPress wait(const Frame& frame) override;
    // Keeps every key: a script's keys are all meant.
    void discard_keys(const Frame& frame) override;
    bool shift_held() const override;
    // Writes the screen file, if one was named.
    void finish(const Frame& frame) override;
    bool interactive() const override;

private:
    static constexpr int empty_polls_at_end = 2;

    std::vector<ScriptStep> script_;
    size_t next_ = 0;
    int empty_polls_ = 0;
    bool shift_ = false;
    std::string screen_file_;
};
