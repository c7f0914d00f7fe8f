// The desktop backend: the frame in a window, keys from the keyboard. The window itself is
// the window module's (loaded on demand); the key queue, the pacing of the frames, the
// screenshots and the close guard are here, on the program's side.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "backend.h"
#include "noted_title.h"
#include "window_module.h"

class WindowBackend : public Backend {
public:
    // Opens a resizable window showing the frame at 3x; nullptr, with the reason in *error,
    // when the module cannot be loaded or no display can be opened. screen_file: PNG written
    // by finish, or "".
    static std::unique_ptr<WindowBackend> open(std::string screen_file, std::string* error);
    ~WindowBackend() override;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    // Takes in window events, shows a changed frame at most once per display refresh, and
    // after a few polls that found no key sleeps until an event or a few milliseconds pass.
    std::optional<KeyPress> poll(const Frame& frame) override;
    KeyPress wait(const Frame& frame) override;
    void discard_keys(const Frame& frame) override;
    bool shift_held() const override;
    void finish(const Frame& frame) override;
    bool interactive() const override;
    // Sets the window's title only when the title shown changes.
    void set_title(const std::string& title) override;
    void note(const std::string& text) override;
    // Closing asks with a dialog: save and quit, quit without saving, or cancel.
    void guard_close(CloseGuard guard) override;

private:
    // One entry of the key queue: a key, or an F12 screenshot, taken when the program polls
    // past it so that it shows what the keys before it did.
    struct Queued {
        KeyPress key;
        bool screenshot = false;
    };

    WindowBackend(const WindowModule& module, WindowHandle* window, int refresh_ms,
                  std::string screen_file);
    // Handles every waiting event; closing the window ends the program (after asking, see
    // guard_close).
    void pump();
    // Sleeps until an event arrives or timeout_ms pass, then handles what came.
    void sleep_for_event(int timeout_ms);
    void handle(const WindowEvent& event);
    // Shows the frame when it changed or the window needs repainting, and when
    // throttled, not within one refresh interval of the last showing; false when the
    // refresh interval held it back unseen.
    bool present(const Frame& frame, bool throttled);
    // How long an idle poll sleeps when no event comes, in ms; held_back: the last present
    // was held back by the refresh interval.
    int idle_sleep(bool held_back) const;
    // Takes the screenshots at the front of the queue; true when a key waits behind them.
    bool key_waiting(const Frame& frame);
    void save_screenshot(const Frame& frame);
    // Ends the program, after asking when the close guard names unsaved edits.
    void close_requested();
    // The title with the last note while that is recent.
    void show_title();

    const WindowModule& module_;
    WindowHandle* window_;
    std::string screen_file_;
    std::deque<Queued> keys_;
    CloseGuard close_guard_;
    NotedTitle title_;
    std::string shown_title_ = "mosaiko";
    bool needs_repaint_ = true;  // exposed or resized since the last showing
    int idle_polls_ = 0;
    uint64_t refresh_ms_;
    uint64_t shown_at_ms_ = 0;
    std::unique_ptr<Frame> shown_;  // the frame last shown
};
