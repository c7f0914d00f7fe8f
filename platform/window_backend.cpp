#include "window_backend.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "failure.h"
#include "letterbox.h"
#include "png_write.h"

namespace {

constexpr int default_scale = 3;
// Polls in a row that find no key before a poll sleeps: a busy loop that polls between
// pieces of work never sleeps, an idle one sleeps on every pass.
constexpr int idle_polls_before_sleep = 3;
constexpr int idle_sleep_ms = 10;
constexpr int wait_sleep_ms = 100;
constexpr int discard_pause_ms = 250;
constexpr uint64_t written_shown_ms = 3000;

struct KeyCode {
    SDL_Keycode sym;
    std::string code;
};

// Keys that arrive without a text event. Character keys come as text, so that the
// keyboard layout, Shift and Caps Lock give the character the user sees.
const std::array<KeyCode, 25> key_codes{{
    {SDLK_RETURN, "\r"},
    {SDLK_KP_ENTER, "\r"},
    {SDLK_BACKSPACE, "\b"},
    {SDLK_ESCAPE, "\x1b"},
    {SDLK_TAB, "\t"},
    {SDLK_UP, scan_key(72)},
    {SDLK_DOWN, scan_key(80)},
    {SDLK_LEFT, scan_key(75)},
    {SDLK_RIGHT, scan_key(77)},
    {SDLK_HOME, scan_key(71)},
    {SDLK_END, scan_key(79)},
    {SDLK_PAGEUP, scan_key(73)},
    {SDLK_PAGEDOWN, scan_key(81)},
    {SDLK_INSERT, scan_key(82)},
    {SDLK_DELETE, scan_key(83)},
    {SDLK_F1, scan_key(59)},
    {SDLK_F2, scan_key(60)},
    {SDLK_F3, scan_key(61)},
    {SDLK_F4, scan_key(62)},
    {SDLK_F5, scan_key(63)},
    {SDLK_F6, scan_key(64)},
    {SDLK_F7, scan_key(65)},
    {SDLK_F8, scan_key(66)},
    {SDLK_F9, scan_key(67)},
    {SDLK_F10, scan_key(68)},
}};

// The keypad with Num Lock off is a second set of cursor keys, as on the PC.
const std::array<KeyCode, 10> keypad_codes{{
    {SDLK_KP_8, scan_key(72)},
    {SDLK_KP_2, scan_key(80)},
    {SDLK_KP_4, scan_key(75)},
    {SDLK_KP_6, scan_key(77)},
    {SDLK_KP_7, scan_key(71)},
    {SDLK_KP_1, scan_key(79)},
    {SDLK_KP_9, scan_key(73)},
    {SDLK_KP_3, scan_key(81)},
    {SDLK_KP_0, scan_key(82)},
    {SDLK_KP_PERIOD, scan_key(83)},
}};

const std::string* find_code(SDL_Keycode sym, bool num_lock) {
    for (const auto& key : key_codes) {
        if (key.sym == sym) return &key.code;
    }
    for (const auto& key : keypad_codes) {
        if (key.sym == sym && !num_lock) return &key.code;
    }
    return nullptr;
}

// The first free name of the form mosaiko-shot-NNN.png in the current folder.
std::string screenshot_name() {
    for (int n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "mosaiko-shot-%03d.png", n);
        std::error_code error;
        if (!std::filesystem::exists(name, error)) return name;
    }
}

enum class CloseAnswer { save, quit, cancel };

// SDL's message box over the window. "Quit without saving" sits in the middle, where it stays
// whichever way a system orders the buttons; Return saves, Escape cancels.
CloseAnswer ask_about_unsaved(SDL_Window* window, const std::string& unsaved) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, static_cast<int>(CloseAnswer::save),
         "Save map, tiles and palette and quit"},
        {0, static_cast<int>(CloseAnswer::quit), "Quit without saving"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, static_cast<int>(CloseAnswer::cancel), "Cancel"},
    };
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_WARNING | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                 window,
                                 "Unsaved edits",
                                 unsaved.c_str(),
                                 SDL_arraysize(buttons),
                                 buttons,
                                 nullptr};
    int answer = -1;
    // Without a dialog the window still closes: the editor keeps a rescue copy of the edits.
    if (SDL_ShowMessageBox(&box, &answer) != 0) return CloseAnswer::quit;
    return answer < 0 ? CloseAnswer::cancel : static_cast<CloseAnswer>(answer);
}

}  // namespace

std::unique_ptr<WindowBackend> WindowBackend::open(std::string screen_file, std::string* error) {
    // Closing the window is a request the program may turn down (unsaved edits).
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        *error = SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drivers that draw into memory, where nobody
    // would see the window or type a key.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (driver == "offscreen" || driver == "dummy") {
        *error = "no display";
        SDL_Quit();
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow("mosaiko", SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, default_scale * Frame::width,
                                          default_scale * Frame::height, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, Frame::width, Frame::height)
                 : nullptr;
    if (!texture) {
        *error = SDL_GetError();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return nullptr;
    }
    return std::unique_ptr<WindowBackend>(
        new WindowBackend(window, renderer, texture, std::move(screen_file)));
}

WindowBackend::WindowBackend(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture,
                             std::string screen_file)
    : window_(window),
      renderer_(renderer),
      texture_(texture),
      screen_file_(std::move(screen_file)),
      shown_(std::make_unique<Frame>()) {
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 &&
        mode.refresh_rate > 0) {
        refresh_ms_ = 1000 / mode.refresh_rate;
    }
    SDL_StartTextInput();
}

WindowBackend::~WindowBackend() {
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

std::optional<KeyPress> WindowBackend::poll(const Frame& frame) {
    pump();
    present(frame, true);
    if (!key_waiting(frame) && ++idle_polls_ >= idle_polls_before_sleep) {
        sleep_for_event(idle_sleep_ms);
    }
    show_title();
    if (!key_waiting(frame)) return std::nullopt;
    idle_polls_ = 0;
    KeyPress key = std::move(keys_.front().key);
    keys_.pop_front();
    return key;
}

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
    SDL_Delay(discard_pause_ms);
    pump();
    for (const Queued& queued : keys_)
        if (queued.screenshot) save_screenshot(frame);
    keys_.clear();
}

bool WindowBackend::shift_held() const { return (SDL_GetModState() & KMOD_SHIFT) != 0; }

void WindowBackend::finish(const Frame& frame) { write_screen_file(screen_file_, frame); }

bool WindowBackend::interactive() const { return true; }

void WindowBackend::set_title(const std::string& title) {
    title_ = title;
    show_title();
}

void WindowBackend::note_written(const std::string& file_name) {
    written_ = file_name;
    written_until_ms_ = SDL_GetTicks64() + written_shown_ms;
    show_title();
}

void WindowBackend::guard_close(CloseGuard guard) { close_guard_ = std::move(guard); }

void WindowBackend::pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
}

void WindowBackend::sleep_for_event(int timeout_ms) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout_ms)) {
        handle(event);
        pump();
    }
}

void WindowBackend::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            close_requested();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) close_requested();
            needs_repaint_ = true;
            break;
        case SDL_KEYDOWN:
            handle_key_down(event);
            break;
        case SDL_TEXTINPUT:
            // Only ASCII characters are keys of this program; the rest of UTF-8 is dropped.
            for (const char* c = event.text.text; *c; ++c) {
                if (*c >= ' ' && *c <= '~') keys_.push_back({{std::string(1, *c), key_shift_}});
            }
            break;
        default:
            break;
    }
}

void WindowBackend::handle_key_down(const SDL_Event& event) {
    const SDL_Keysym& key = event.key.keysym;
    key_shift_ = (key.mod & KMOD_SHIFT) != 0;
    if (key.sym == SDLK_F12) {
        if (!event.key.repeat) keys_.push_back({{}, true});
        return;
    }
    // Ctrl with a letter arrives without a text event: it is the letter's number 1..26.
    if ((key.mod & KMOD_CTRL) && !(key.mod & KMOD_ALT) && key.sym >= SDLK_a && key.sym <= SDLK_z) {
        keys_.push_back({{std::string(1, static_cast<char>(key.sym - SDLK_a + 1)), key_shift_}});
        return;
    }
    if (const std::string* code = find_code(key.sym, (key.mod & KMOD_NUM) != 0)) {
        keys_.push_back({{*code, key_shift_}});
    }
}

void WindowBackend::present(const Frame& frame, bool throttled) {
    const uint64_t now = SDL_GetTicks64();
    if (throttled && now - shown_at_ms_ < refresh_ms_) return;
    const bool changed = std::memcmp(shown_.get(), &frame, sizeof(Frame)) != 0;
    if (!changed && !needs_repaint_) return;
    std::array<uint32_t, 256> colours;
    for (size_t i = 0; i < colours.size(); ++i) {
        colours[i] = 0xFF000000u | to_8bit(frame.dac[i][0]) << 16 | to_8bit(frame.dac[i][1]) << 8 |
                     to_8bit(frame.dac[i][2]);
    }
    void* pixels;
    int pitch;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
        for (int y = 0; y < Frame::height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
            for (int x = 0; x < Frame::width; ++x)
                row[x] = colours[frame.pixels[y * Frame::width + x]];
        }
        SDL_UnlockTexture(texture_);
    }
    int width, height;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const Placement place = letterbox(width, height);
    const SDL_Rect target{place.x, place.y, place.width, place.height};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
    *shown_ = frame;
    shown_at_ms_ = now;
    needs_repaint_ = false;
}

bool WindowBackend::key_waiting(const Frame& frame) {
    while (!keys_.empty() && keys_.front().screenshot) {
        keys_.pop_front();
        save_screenshot(frame);
    }
    return !keys_.empty();
}

void WindowBackend::save_screenshot(const Frame& frame) {
    const std::string name = screenshot_name();
    if (write_png(name, frame))
        note_written(name);
    else
        std::fprintf(stderr, "mosaiko: cannot write %s\n", name.c_str());
}

void WindowBackend::close_requested() {
    const std::string unsaved = close_guard_.unsaved_edits ? close_guard_.unsaved_edits() : "";
    if (unsaved.empty()) end_program(0);
    switch (ask_about_unsaved(window_, unsaved)) {
        case CloseAnswer::save:
            close_guard_.save_working_set();
            end_program(0);
        case CloseAnswer::quit:
            end_program(0);
        case CloseAnswer::cancel:
            return;
    }
}

void WindowBackend::show_title() {
    std::string title = title_;
    if (!written_.empty() && SDL_GetTicks64() < written_until_ms_) title += " - wrote " + written_;
    if (title == shown_title_) return;
    SDL_SetWindowTitle(window_, title.c_str());
    shown_title_ = std::move(title);
}
