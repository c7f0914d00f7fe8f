// The editor's display: the 320 x 200 x 256 frame, its palette, the 40 x 25 text layer
// drawn over it, and the keyboard, all reached through one Backend.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "backend.h"
#include "console.h"
#include "frame.h"

class Screen : public Console {
public:
    static constexpr int rows = 25;
    static constexpr int columns = 40;

    explicit Screen(Backend& backend);

    // All pixels 0, the default VGA palette, text cursor at row 1, column 1, text colour 15.
    void init_display();
    // Ignores points off the screen; uses the low 8 bits of colour. Inline: a full redraw of
    // the view plots 40,960 points.
    void plot(int x, int y, int colour) {
        if (x >= 0 && x < Frame::width && y >= 0 && y < Frame::height)
            frame_.pixels[y * Frame::width + x] = static_cast<uint8_t>(colour);
    }
    // 0..255, or -1 off the screen.
    int read_pixel(int x, int y) const;
    // Both ends included; off-screen pixels skipped.
    void draw_line(int x1, int y1, int x2, int y2, int colour);
    // Note the order: blue, green, red; only the low 6 bits count (index: low 8 bits).
    void set_dac(int index, int blue, int green, int red);
    // Row 1..25, column 1..40; outside the grid fails with "Illegal function call".
    void locate(int row, int column);
    // Glyph colour of later text (low 8 bits).
    void set_text_colour(int colour);
    // Never waits: "" when no key, one character, or "\0" + scan code.
    std::string poll_key();
    // Shift state of the key being handled (of the last poll or typed key).
    bool shift_held() const;

    const Frame& frame() const { return frame_; }
    // Called by run_program at every end.
    void finish() { backend_.finish(frame_); }

    // Everything drawn with the text cursor and colour, to put back after a message.
    struct Snapshot {
        Frame frame;
        int row, column, text_colour;
    };
    Snapshot snapshot() const;
    void restore(const Snapshot& snapshot);

    // Passed to the backend (see Backend).
    void set_title(const std::string& title) override { backend_.set_title(title); }
    void note(const std::string& text) { backend_.note(text); }
    void guard_close(CloseGuard guard) { backend_.guard_close(std::move(guard)); }

    bool interactive() const override;
    void wait_any_key() override;
    // Prints the lines on the text layer, where the user sees them, each wrapped between
    // words to the 40 columns.
    void show_report(std::string_view text) override;

protected:
    void put_text(std::string_view text) override;
    void put_line_break() override;
    // Echoes printable keys at the cursor; Backspace erases the last one; Enter ends.
    std::string read_line() override;

private:
    // The pixels left..right of row y and top..bottom of column x, clipped to the screen.
    void draw_row(int left, int right, int y, int colour);
    void draw_column(int x, int top, int bottom, int colour);
    void put_char(char c);
    void put_wrapped(std::string_view line);
    void paint_cell(char c);
    void scroll_up();
    void erase_last_char();

    Backend& backend_;
    Frame frame_;
    // column_ may be columns + 1 after the last cell of a row: the next character wraps.
    int row_ = 1, column_ = 1;
    int text_colour_ = 15;
    bool shift_ = false;
};

// Codes of the keys the editor tests.
namespace key {
inline const std::string up{"\0H", 2};     // 72
inline const std::string left{"\0K", 2};   // 75
inline const std::string right{"\0M", 2};  // 77
inline const std::string down{"\0P", 2};   // 80
// Ctrl with a letter gives the letter's number 1..26.
inline const std::string ctrl_y{"\x19"};
inline const std::string ctrl_z{"\x1a"};
}  // namespace key
