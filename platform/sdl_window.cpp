// The window module (mosaiko-window.so): the frame in an SDL2 window, keys from the keyboard.
// Built without exceptions and without the C++ library's runtime, so it needs SDL2 and the C
// library only, whatever C++ runtime the program that loads it carries.
#include <SDL.h>

#include <cstring>

#include "letterbox.h"
#include "window_module.h"

struct WindowHandle {
    SDL_Window* window;
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    int width, height;
    bool key_shift;  // Shift of the last key down, for its text event
};

namespace {

struct KeyCode {
    SDL_Keycode sym;
    char code[2];
    int length;
};

constexpr KeyCode character(SDL_Keycode sym, char c) { return {sym, {c, 0}, 1}; }
constexpr KeyCode scan(SDL_Keycode sym, int scan_code) {
    return {sym, {0, static_cast<char>(scan_code)}, 2};
}

// Keys that arrive without a text event. Character keys come as text, so that the
// keyboard layout, Shift and Caps Lock give the character the user sees.
constexpr KeyCode key_codes[] = {
    character(SDLK_RETURN, '\r'),
    character(SDLK_KP_ENTER, '\r'),
    character(SDLK_BACKSPACE, '\b'),
    character(SDLK_ESCAPE, '\x1b'),
    character(SDLK_TAB, '\t'),
    scan(SDLK_UP, 72),
    scan(SDLK_DOWN, 80),
    scan(SDLK_LEFT, 75),
    scan(SDLK_RIGHT, 77),
    scan(SDLK_HOME, 71),
    scan(SDLK_END, 79),
    scan(SDLK_PAGEUP, 73),
    scan(SDLK_PAGEDOWN, 81),
    scan(SDLK_INSERT, 82),
    scan(SDLK_DELETE, 83),
    scan(SDLK_F1, 59),
    scan(SDLK_F2, 60),
    scan(SDLK_F3, 61),
    scan(SDLK_F4, 62),
    scan(SDLK_F5, 63),
    scan(SDLK_F6, 64),
    scan(SDLK_F7, 65),
    scan(SDLK_F8, 66),
    scan(SDLK_F9, 67),
    scan(SDLK_F10, 68),
};

// The keypad with Num Lock off is a second set of cursor keys, as on the PC.
constexpr KeyCode keypad_codes[] = {
    scan(SDLK_KP_8, 72), scan(SDLK_KP_2, 80),      scan(SDLK_KP_4, 75), scan(SDLK_KP_6, 77),
    scan(SDLK_KP_7, 71), scan(SDLK_KP_1, 79),      scan(SDLK_KP_9, 73), scan(SDLK_KP_3, 81),
    scan(SDLK_KP_0, 82), scan(SDLK_KP_PERIOD, 83),
};

const KeyCode* find_code(SDL_Keycode sym, bool num_lock) {
    for (const KeyCode& key : key_codes)
        if (key.sym == sym) return &key;
    for (const KeyCode& key : keypad_codes)
        if (key.sym == sym && !num_lock) return &key;
    return nullptr;
}

WindowEvent key_event(const char* code, int length, bool shift) {
    WindowEvent event{window_key, length, shift, {}};
    std::memcpy(event.text, code, size_t(length));
    return event;
}

WindowEvent key_down(WindowHandle* w, const SDL_KeyboardEvent& down) {
    const SDL_Keysym& key = down.keysym;
    w->key_shift = (key.mod & KMOD_SHIFT) != 0;
    if (key.sym == SDLK_F12) return {down.repeat ? window_no_event : window_screenshot, 0, 0, {}};
    // Ctrl with a letter arrives without a text event: it is the letter's number 1..26.
    if ((key.mod & KMOD_CTRL) && !(key.mod & KMOD_ALT) && key.sym >= SDLK_a && key.sym <= SDLK_z) {
        const char letter = static_cast<char>(key.sym - SDLK_a + 1);
        return key_event(&letter, 1, w->key_shift);
    }
    if (const KeyCode* code = find_code(key.sym, (key.mod & KMOD_NUM) != 0))
        return key_event(code->code, code->length, w->key_shift);
    return {window_no_event, 0, 0, {}};
}

// Only ASCII characters are keys of the program; the rest of UTF-8 is dropped.
WindowEvent typed_characters(WindowHandle* w, const char* text) {
    WindowEvent event{window_characters, 0, w->key_shift, {}};
    for (const char* c = text; *c && event.length < int(sizeof event.text); ++c)
        if (*c >= ' ' && *c <= '~') event.text[event.length++] = *c;
    return event;
}

WindowEvent translate(WindowHandle* w, const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return {window_close, 0, 0, {}};
        case SDL_WINDOWEVENT:
            return {event.window.event == SDL_WINDOWEVENT_CLOSE ? window_close : window_changed,
                    0,
                    0,
                    {}};
        case SDL_KEYDOWN:
            return key_down(w, event.key);
        case SDL_TEXTINPUT:
            return typed_characters(w, event.text.text);
        default:
            return {window_no_event, 0, 0, {}};
    }
}

WindowEvent poll_event(WindowHandle* w) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        const WindowEvent translated = translate(w, event);
        if (translated.kind != window_no_event) return translated;
    }
    return {window_no_event, 0, 0, {}};
}

WindowEvent wait_event(WindowHandle* w, int timeout_ms) {
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, timeout_ms)) return {window_no_event, 0, 0, {}};
    const WindowEvent translated = translate(w, event);
    return translated.kind != window_no_event ? translated : poll_event(w);
}

void copy_error(const char* reason, char* error, int error_size) {
    if (error_size <= 0) return;
    std::strncpy(error, reason, size_t(error_size) - 1);
    error[error_size - 1] = '\0';
}

WindowHandle* open_window(int width, int height, int scale, int* refresh_ms, char* error,
                          int error_size) {
    // Closing the window is a request the program may turn down (unsaved edits).
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        copy_error(SDL_GetError(), error, error_size);
        return nullptr;
    }
    // Without a display SDL falls back to drivers that draw into memory, where nobody
    // would see the window or type a key.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        copy_error("no display", error, error_size);
        SDL_Quit();
        return nullptr;
    }
    SDL_Window* window =
        SDL_CreateWindow("mosaiko", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, scale * width,
                         scale * height, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, width, height)
                                    : nullptr;
    WindowHandle* handle =
        texture ? static_cast<WindowHandle*>(SDL_malloc(sizeof(WindowHandle))) : nullptr;
    if (!handle) {
        copy_error(SDL_GetError(), error, error_size);
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return nullptr;
    }
    *handle = {window, renderer, texture, width, height, false};
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 &&
        mode.refresh_rate > 0) {
        *refresh_ms = 1000 / mode.refresh_rate;
    }
    SDL_StartTextInput();
    return handle;
}

void close_window(WindowHandle* w) {
    SDL_DestroyTexture(w->texture);
    SDL_DestroyRenderer(w->renderer);
    SDL_DestroyWindow(w->window);
    SDL_free(w);
    SDL_Quit();
}

void present(WindowHandle* w, const uint8_t* pixels, const uint32_t* colours) {
    void* texels;
    int pitch;
    if (SDL_LockTexture(w->texture, nullptr, &texels, &pitch) == 0) {
        for (int y = 0; y < w->height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(texels) + y * pitch);
            const uint8_t* source = pixels + y * w->width;
            for (int x = 0; x < w->width; ++x) row[x] = colours[source[x]];
        }
        SDL_UnlockTexture(w->texture);
    }
    int width, height;
    SDL_GetRendererOutputSize(w->renderer, &width, &height);
    const Placement place = letterbox(width, height);
    const SDL_Rect target{place.x, place.y, place.width, place.height};
    SDL_SetRenderDrawColor(w->renderer, 0, 0, 0, 255);
    SDL_RenderClear(w->renderer);
    SDL_RenderCopy(w->renderer, w->texture, nullptr, &target);
    SDL_RenderPresent(w->renderer);
}

int shift_held(WindowHandle*) { return (SDL_GetModState() & KMOD_SHIFT) != 0; }

void set_title(WindowHandle* w, const char* title) { SDL_SetWindowTitle(w->window, title); }

// SDL's message box over the window. "Quit without saving" sits in the middle, where it stays
// whichever way a system orders the buttons; Return saves, Escape cancels.
WindowCloseAnswer ask_about_unsaved(WindowHandle* w, const char* unsaved) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, window_save_and_quit,
         "Save map, tiles and palette and quit"},
        {0, window_quit, "Quit without saving"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, window_cancel, "Cancel"},
    };
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_WARNING | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                 w->window,
                                 "Unsaved edits",
                                 unsaved,
                                 SDL_arraysize(buttons),
                                 buttons,
                                 nullptr};
    int answer = -1;
    // Without a dialog the window still closes: the editor keeps a rescue copy of the edits.
    if (SDL_ShowMessageBox(&box, &answer) != 0) return window_quit;
    return answer < 0 ? window_cancel : static_cast<WindowCloseAnswer>(answer);
}

constexpr WindowModule module{window_module_version,
                              open_window,
                              close_window,
                              present,
                              poll_event,
                              wait_event,
                              shift_held,
                              set_title,
                              ask_about_unsaved};

}  // namespace

extern "C" __attribute__((visibility("default"))) const WindowModule* mosaiko_window_module() {
    return &module;
}
