/*
 * Shows the program's frame in a window through the loaded window module and turns the module's
 * events into a queue of keys. Each entry point first takes in the waiting events with pump, which
 * queues keys and screenshot marks, routes a close through the close guard and marks the window
 * for repainting. present then sends the frame and its palette to the module only when it changed
 * or needs repainting, paced by the display's refresh interval when throttled. Screenshots are
 * saved as key_waiting meets them at the front of the queue, so each shows the frame after the
 * keys before it.
 */
#include "window_backend.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>

#include "failure.h"
#include "png_write.h"
#include "window_module_loader.h"

namespace {

// The window opens at three times the frame's size.
constexpr int default_scale = 3;
// Polls in a row that find no key before a poll sleeps: a busy loop that polls between
// pieces of work never sleeps, an idle one sleeps on every pass. A key or any other event
// ends the sleep at once; without one, nothing changes on the screen, so an idle pass comes
// only every idle_sleep_ms (or sooner, when a frame held back by the refresh rate or the end
// of the title's note is due).
constexpr int idle_polls_before_sleep = 3;
constexpr uint64_t idle_sleep_ms = 100;
// How long each pass of wait sleeps when no event comes; wait presents unthrottled between passes.
constexpr int wait_sleep_ms = 100;
// discard_keys sleeps this long before taking in events, so keys still arriving just after the
// frame is shown are thrown away too.
constexpr int discard_pause_ms = 250;
// Passed to the module as the starting value of refresh_ms, so it stays when the module leaves
// that unchanged.
constexpr int default_refresh_ms = 16;

// Milliseconds on the steady clock, which never goes back; shown_at_ms_ starts at 0, so in
// practice the first throttled present is not held back.
uint64_t now_ms() {
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

// The first free name of the form mosaiko-shot-NNN.png in the current folder.
std::string screenshot_name() {
    // Counts up from 1 and returns the first name that does not exist; an error from exists counts
    // as not existing, and past 999 the number just grows wider.
    for (int n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "mosaiko-shot-%03d.png", n);
        std::error_code error;
        if (!std::filesystem::exists(name, error)) return name;
    }
}

}  // namespace

std::unique_ptr<WindowBackend> WindowBackend::open(std::string screen_file, std::string* error) {
    const WindowModule* module = load_window_module(error);
    if (!module) return nullptr;
    // Zeroed, so the reason reads as empty if the module writes none.
    std::array<char, 512> reason{};
    int refresh_ms = default_refresh_ms;
    // refresh_ms goes in as the default and comes back as the display's interval.
    WindowHandle* window = module->open(Frame::width, Frame::height, default_scale, &refresh_ms,
                                        reason.data(), int(reason.size()));
    if (!window) {
        *error = reason.data();
        return nullptr;
    }
    return std::unique_ptr<WindowBackend>(
        new WindowBackend(*module, window, refresh_ms, std::move(screen_file)));
}

WindowBackend::WindowBackend(const WindowModule& module, WindowHandle* window, int refresh_ms,
                             std::string screen_file)
    : module_(module),
      window_(window),
      screen_file_(std::move(screen_file)),
      refresh_ms_(uint64_t(refresh_ms)),
      shown_(std::make_unique<Frame>()) {}

WindowBackend::~WindowBackend() { module_.close(window_); }

// A key already queued is returned without sleeping; idle_polls_ resets only when a key is
// returned.
std::optional<KeyPress> WindowBackend::poll(const Frame& frame) {
    pump();
    const bool held_back = !present(frame, true);
    // Example: the first and second polls without a key return at once, the third and every later
    // empty one sleeps.
    if (!key_waiting(frame) && ++idle_polls_ >= idle_polls_before_sleep) {
        sleep_for_event(idle_sleep(held_back));
    }
    show_title();
    if (!key_waiting(frame)) return std::nullopt;
    idle_polls_ = 0;
    KeyPress key = std::move(keys_.front().key);
    keys_.pop_front();
    return key;
}

// Presents unthrottled on every pass, so a changed frame shows at once, until a key rather than a
// screenshot mark is at the front; idle_polls_ is left alone.
KeyPress WindowBackend::wait(const Frame& frame) {
    pump();
    while (!key_waiting(frame)) {
        present(frame, false);
        show_title();
        sleep_for_event(wait_sleep_ms);
    }
    KeyPress key = std::move(keys_.front().key);
    keys_.pop_front();
    return key;
}

void WindowBackend::discard_keys(const Frame& frame) {
    present(frame, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(discard_pause_ms));
    pump();
    // Screenshot marks among the dropped keys are still saved, all of the current frame.
    for (const Queued& queued : keys_)
        if (queued.screenshot) save_screenshot(frame);
    keys_.clear();
}

bool WindowBackend::shift_held() const { return module_.shift_held(window_) != 0; }

void WindowBackend::finish(const Frame& frame) { write_screen_file(screen_file_, frame); }

bool WindowBackend::interactive() const { return true; }

void WindowBackend::set_title(const std::string& title) {
    title_.set(title);
    show_title();
}

void WindowBackend::note(const std::string& text) {
    title_.note(text, now_ms());
    show_title();
}

void WindowBackend::guard_close(CloseGuard guard) { close_guard_ = std::move(guard); }

// Handles events until the module reports none; a close handled here may end the program inside
// the loop.
void WindowBackend::pump() {
    for (WindowEvent event = module_.poll_event(window_); event.kind != window_no_event;
         event = module_.poll_event(window_))
        handle(event);
}

void WindowBackend::sleep_for_event(int timeout_ms) {
    const WindowEvent event = module_.wait_event(window_, timeout_ms);
    if (event.kind == window_no_event) return;
    handle(event);
    // After the first event the rest are taken without waiting, so a burst is handled in one
    // sleep.
    pump();
}

void WindowBackend::handle(const WindowEvent& event) {
    const bool shift = event.shift != 0;
    switch (event.kind) {
        case window_key:
            keys_.push_back({{std::string(event.text, size_t(event.length)), shift}});
            break;
        case window_characters:
            // Each typed character becomes its own key, all with the one Shift state of the event.
            for (int i = 0; i < event.length; ++i)
                keys_.push_back({{std::string(1, event.text[i]), shift}});
            break;
        case window_screenshot:
            // An empty key marked as a screenshot, saved later by key_waiting or discard_keys.
            keys_.push_back({{}, true});
            break;
        case window_close:
            close_requested();
            // Reached when the close was cancelled; the frame is marked for showing again after
            // the dialog.
            needs_repaint_ = true;
            break;
        case window_changed:
            needs_repaint_ = true;
            break;
        default:
            break;
    }
}

// Starts from idle_sleep_ms and shortens it to the time until the held-back frame is due and to
// what is left of the note, at least 1 ms. Example: shown at 1000 with a 16 ms refresh, now 1010
// and held back, it sleeps 6 ms; once the due time has passed, 1 ms.
int WindowBackend::idle_sleep(bool held_back) const {
    const uint64_t now = now_ms();
    uint64_t sleep = idle_sleep_ms;
    const uint64_t frame_due = shown_at_ms_ + refresh_ms_;
    if (held_back) sleep = frame_due > now ? std::min(sleep, frame_due - now) : 1;
    if (const uint64_t note_left = title_.note_left_ms(now)) sleep = std::min(sleep, note_left);
    return int(std::max<uint64_t>(sleep, 1));
}

bool WindowBackend::present(const Frame& frame, bool throttled) {
    const uint64_t now = now_ms();
    if (throttled && now - shown_at_ms_ < refresh_ms_) return false;
    // Compares every byte of the Frame with the copy last shown, so a change to the pixels or to
    // any DAC entry counts; unchanged and needing no repaint returns true, as nothing is held
    // back.
    const bool changed = std::memcmp(shown_.get(), &frame, sizeof(Frame)) != 0;
    if (!changed && !needs_repaint_) return true;
    std::array<uint32_t, 256> colours;
    // The 6-bit DAC values are widened through to_8bit into opaque 0xAARRGGBB colours.
    for (size_t i = 0; i < colours.size(); ++i) {
        colours[i] = 0xFF000000u | to_8bit(frame.dac[i][0]) << 16 | to_8bit(frame.dac[i][1]) << 8 |
                     to_8bit(frame.dac[i][2]);
    }
    module_.present(window_, frame.pixels.data(), colours.data());
    *shown_ = frame;
    shown_at_ms_ = now;
    needs_repaint_ = false;
    return true;
}

bool WindowBackend::key_waiting(const Frame& frame) {
    // A screenshot behind a key waits until that key has been taken.
    while (!keys_.empty() && keys_.front().screenshot) {
        keys_.pop_front();
        save_screenshot(frame);
    }
    return !keys_.empty();
}

void WindowBackend::save_screenshot(const Frame& frame) {
    const std::string name = screenshot_name();
    // Success notes the file name in the title; a failure goes to standard error and the run goes
    // on.
    if (write_png(name, frame))
        note("wrote " + name);
    else
        std::fprintf(stderr, "mosaiko: cannot write %s\n", name.c_str());
}

void WindowBackend::close_requested() {
    // No guard, or an empty description of unsaved edits, ends the program without a dialog.
    const std::string unsaved = close_guard_.unsaved_edits ? close_guard_.unsaved_edits() : "";
    if (unsaved.empty()) end_program(0);
    // Save and quit saves the working set before ending; cancel returns with the window still
    // open.
    switch (module_.ask_about_unsaved(window_, unsaved.c_str())) {
        case window_save_and_quit:
            close_guard_.save_working_set();
            end_program(0);
        case window_quit:
            end_program(0);
        case window_cancel:
            return;
    }
}

void WindowBackend::show_title() {
    // The title as it reads now, with a recent note, sent to the module only when it differs from
    // the text last sent.
    std::string title = title_.shown(now_ms());
    if (title == shown_title_) return;
    module_.set_title(window_, title.c_str());
    shown_title_ = std::move(title);
}
