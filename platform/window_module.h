// The interface of the window module, mosaiko-window.so: the only code that links SDL2. The
// program loads it with dlopen when it opens a window, so that batch and headless runs never
// load SDL and its dozens of libraries. Plain C types cross it and nothing throws across it:
// the module reports what happened and the program acts on it (a close ends the program on
// the program's side of the boundary), so the two sides need not share a C++ runtime.
#pragma once

#include <cstdint>

extern "C" {

// A bump of this number makes the program refuse a module built from another interface.
constexpr int window_module_version = 1;

enum WindowEventKind : int {
    window_no_event,
    window_key,         // text[0..length) is one key code: a character, or "\0" + scan code
    window_characters,  // text[0..length) are typed characters, one key each
    window_screenshot,  // F12 (the platform's own key; never a key of the program)
    window_close,       // the close button (or the desktop asks the program to end)
    window_changed,     // the window was exposed, resized or moved: show the frame again
};

struct WindowEvent {
    int kind;
    int length;
    int shift;  // Shift held with the key (window_key and window_characters)
    char text[32];
};

// What the user answered when closing with unsaved edits.
enum WindowCloseAnswer : int { window_save_and_quit, window_quit, window_cancel };

struct WindowHandle;

struct WindowModule {
    int version;
    // A resizable window of width x height at the given scale, taking text input; nullptr,
    // with the reason in error (NUL-terminated, cut to error_size), when none can be opened.
    // *refresh_ms is the display's refresh interval.
    WindowHandle* (*open)(int width, int height, int scale, int* refresh_ms, char* error,
                          int error_size);
    void (*close)(WindowHandle* window);
    // Shows width x height colour numbers (row-major) through colours (0xAARRGGBB),
    // letterboxed in the window.
    void (*present)(WindowHandle* window, const uint8_t* pixels, const uint32_t* colours);
    // Takes the next event without waiting; window_no_event when there is none.
    WindowEvent (*poll_event)(WindowHandle* window);
    // Waits up to timeout_ms for the next event.
    WindowEvent (*wait_event)(WindowHandle* window, int timeout_ms);
    int (*shift_held)(WindowHandle* window);
    void (*set_title)(WindowHandle* window, const char* title);
    // Asks over the window; window_quit when no dialog can be shown.
    WindowCloseAnswer (*ask_about_unsaved)(WindowHandle* window, const char* unsaved);
};

// The module's one exported symbol.
const WindowModule* mosaiko_window_module();
}

// The name of the module's file and of its entry point.
inline constexpr const char* window_module_file = "mosaiko-window.so";
inline constexpr const char* window_module_entry = "mosaiko_window_module";
