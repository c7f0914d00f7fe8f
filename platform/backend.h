// The narrow interface between the display and a window, a key script or a test.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "frame.h"

// One key press: one character, or "\0" followed by the scan code for keys without one.
// The code of a key without a character: "\0" followed by its PC scan code.
inline std::string scan_key(int scan_code) {
    return std::string(1, '\0') + static_cast<char>(scan_code);
}

struct KeyPress {
    std::string code;
    bool shift = false;  // Shift held during this key's pass
};

// What closing the window asks of the program running in it.
struct CloseGuard {
    // The edits not yet saved, as a line for the user; "" when there are none.
    std::function<std::string()> unsaved_edits;
    // Saves the map, tiles and palette; a failure comes back as a Failure from the poll.
    std::function<void()> save_working_set;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Shows the frame (at most at the display's rate) and returns the next waiting key.
    // Never waits for a key. A headless backend whose script has run out ends the
    // program (end_program) after a few empty polls.
    virtual std::optional<KeyPress> poll(const Frame& frame) = 0;
    // Waits for the next key (typed answers, "Hit any key"). A backend with no keys left
    // ends the program.
    virtual KeyPress wait(const Frame& frame) = 0;
    // Shows the frame, pauses briefly and drops the keys pressed so far (before "Hit any
    // key", so that a key typed ahead does not dismiss the report unseen).
    virtual void discard_keys(const Frame& frame) = 0;
    // True while Shift is held.
    virtual bool shift_held() const = 0;
    // Called once at every kind of program end with the last frame.
    virtual void finish(const Frame& frame) = 0;
    // True when a person watches (the error report then waits for a key).
    virtual bool interactive() const = 0;

    // The window's title; nothing shows it in a run without a window.
    virtual void set_title(const std::string& title) { (void)title; }
    // Shows a short note beside the title for three seconds ("wrote map.g").
    virtual void note(const std::string& text) { (void)text; }
    // From now on closing the window first asks, while guard.unsaved_edits() names edits,
    // whether to save them, quit without saving or go on; an empty guard closes at once.
    virtual void guard_close(CloseGuard guard) { (void)guard; }
};

// MOSAIKO_VIDEO=window|headless, else the window when one can be opened, else headless.
// Throws Failure when the key script is unreadable or malformed, or the variable is wrong.
std::unique_ptr<Backend> make_backend();
