// The title a window shows: the program's own title and, for a few seconds after it is
// given, a note beside it ("wrote map.g", "undid: sprite sheet, 6 pixels"). The clock is the
// caller's, in milliseconds, so that the timing can be tested without waiting.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

class NotedTitle {
public:
    static constexpr uint64_t note_shown_ms = 3000;

    void set(std::string title) { title_ = std::move(title); }
    // Replaces the note shown; it goes note_shown_ms after now_ms.
    void note(std::string text, uint64_t now_ms);
    // "TITLE - NOTE" while the note is recent, else the title alone.
    std::string shown(uint64_t now_ms) const;
    // Milliseconds until the note goes; 0 when none is shown.
    uint64_t note_left_ms(uint64_t now_ms) const;

private:
    std::string title_ = "mosaiko";
    std::string note_;
    uint64_t note_until_ms_ = 0;
};
