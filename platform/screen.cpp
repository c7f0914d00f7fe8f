/*
 * Keeps the whole display in one Frame of 320 x 200 palette-indexed pixels plus its DAC table and
 * draws into it directly; the Backend sees the frame only when polling, waiting or finishing. Text
 * is painted as 8 x 8 glyph cells at the cursor row_, column_ of a 40 x 25 grid. put_char wraps
 * past column 40, and put_line_break scrolls the pixels up from the bottom row. show_report and
 * read_line both go through that same put_char path, and erase_last_char undoes an echoed
 * character. snapshot and restore copy the frame together with the cursor and colour.
 */
#include "screen.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "failure.h"
#include "font8x8.h"
#include "vga_palette.h"

namespace {

// 40 columns of 8 pixels make 320, and 25 rows make 200, so the text grid covers the frame
// exactly.
constexpr int cell = 8;

bool on_screen(int x, int y) { return x >= 0 && x < Frame::width && y >= 0 && y < Frame::height; }

}  // namespace

Screen::Screen(Backend& backend) : backend_(backend) {}

void Screen::init_display() {
    frame_.pixels.fill(0);
    frame_.dac = vga_default_palette();
    row_ = 1;
    column_ = 1;
    text_colour_ = 15;
}

int Screen::read_pixel(int x, int y) const {
    // Pixels are stored row by row, so (3, 2) sits at index 2 * 320 + 3 = 643.
    return on_screen(x, y) ? frame_.pixels[y * Frame::width + x] : -1;
}

void Screen::draw_line(int x1, int y1, int x2, int y2, int colour) {
    // Rows and columns (the panel, the swatches, the outlines) set the pixels Bresenham
    // would, in one step.
    if (y1 == y2) return draw_row(std::min(x1, x2), std::max(x1, x2), y1, colour);
    if (x1 == x2) return draw_column(x1, std::min(y1, y2), std::max(y1, y2), colour);
    // Bresenham over 64 bits, so that no pair of int end points can overflow.
    int64_t x = x1, y = y1;
    // dy is kept negative so that one error term serves both axes. For (0,0) to (3,1): dx 3, dy
    // -1, error 2, and the points plotted are (0,0), (1,0), (2,1), (3,1).
    const int64_t dx = std::llabs(int64_t{x2} - x1), dy = -std::llabs(int64_t{y2} - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int64_t error = dx + dy;
    for (;;) {
        // x and y are 64-bit and may lie outside int, so they are cast only after the bounds
        // check.
        if (x >= 0 && x < Frame::width && y >= 0 && y < Frame::height) {
            plot(static_cast<int>(x), static_cast<int>(y), colour);
        }
        // Each step moves toward the end point on one or both axes, so the loop reaches (x2, y2)
        // exactly and plots it before returning.
        if (x == x2 && y == y2) return;
        const int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void Screen::draw_row(int left, int right, int y, int colour) {
    // When the row lies wholly off one side, clipping leaves left > right and nothing is written;
    // for example, left 400 gives right 319.
    if (y < 0 || y >= Frame::height) return;
    left = std::max(left, 0);
    right = std::min(right, Frame::width - 1);
    if (left <= right)
        std::memset(&frame_.pixels[y * Frame::width + left], static_cast<uint8_t>(colour),
                    static_cast<size_t>(right - left + 1));
}

void Screen::draw_column(int x, int top, int bottom, int colour) {
    if (x < 0 || x >= Frame::width) return;
    for (int y = std::max(top, 0); y <= std::min(bottom, Frame::height - 1); ++y)
        frame_.pixels[y * Frame::width + x] = static_cast<uint8_t>(colour);
}

void Screen::set_dac(int index, int blue, int green, int red) {
    // The channels are stored red first, although the arguments arrive blue first; set_dac(1, 64,
    // 0, 65) gives red 1, green 0, blue 0.
    frame_.dac[static_cast<uint8_t>(index)] = {static_cast<uint8_t>(red & 63),
                                               static_cast<uint8_t>(green & 63),
                                               static_cast<uint8_t>(blue & 63)};
}

void Screen::locate(int row, int column) {
    if (row < 1 || row > rows || column < 1 || column > columns)
        fail("Illegal function call", "locate",
             "text row " + std::to_string(row) + ", column " + std::to_string(column) +
                 " is outside the 25 x 40 text grid");
    row_ = row;
    column_ = column;
}

void Screen::set_text_colour(int colour) { text_colour_ = static_cast<uint8_t>(colour); }

std::string Screen::poll_key() {
    // When no key is waiting, shift_ is still refreshed from the live state, so shift_held follows
    // Shift between key presses.
    const auto key = backend_.poll(frame_);
    if (!key) {
        shift_ = backend_.shift_held();
        return "";
    }
    shift_ = key->shift;
    return key->code;
}

bool Screen::shift_held() const { return shift_; }

Screen::Snapshot Screen::snapshot() const { return {frame_, row_, column_, text_colour_}; }

void Screen::restore(const Snapshot& snapshot) {
    frame_ = snapshot.frame;
    row_ = snapshot.row;
    column_ = snapshot.column;
    text_colour_ = snapshot.text_colour;
}

bool Screen::interactive() const { return backend_.interactive(); }

void Screen::wait_any_key() {
    backend_.discard_keys(frame_);
    backend_.wait(frame_);
}

void Screen::show_report(std::string_view text) {
    // The <= bound runs an empty text, or the piece after a final newline, once as an empty piece.
    // No break follows the last piece, so the cursor stays on that line.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        put_wrapped(text.substr(start, end - start));
        if (end < text.size()) put_line_break();
        start = end + 1;
    }
}

// Rows break between words where a word would not fit the rest of the row; a word longer
// than a row still breaks inside.
void Screen::put_wrapped(std::string_view line) {
    for (size_t i = 0; i < line.size();) {
        if (line[i] == ' ') {
            // A space that falls just after a full row is dropped instead of wrapping, so no row
            // starts with it.
            if (column_ <= columns) put_char(' ');
            ++i;
            continue;
        }
        const size_t end = std::min(line.find(' ', i), line.size());
        const int length = static_cast<int>(end - i);
        // With column_ 35 (34 cells used), a 7-letter word gives 34 + 7 = 41 > 40, so it starts
        // the next row. A word longer than 40 stays put and put_char wraps it mid-word.
        if (column_ > 1 && column_ - 1 + length > columns && length <= columns) put_line_break();
        put_text(line.substr(i, end - i));
        i = end;
    }
}

void Screen::put_text(std::string_view text) {
    for (char c : text) put_char(c);
}

void Screen::put_line_break() {
    column_ = 1;
    if (row_ < rows) {
        ++row_;
    } else {
        scroll_up();
    }
}

std::string Screen::read_line() {
    std::string line;
    for (;;) {
        const KeyPress key = backend_.wait(frame_);
        shift_ = key.shift;
        if (key.code == "\r") return line;
        if (key.code == "\b") {
            if (!line.empty()) {
                line.pop_back();
                erase_last_char();
            }
        } else if (key.code.size() == 1 && key.code[0] >= ' ' && key.code[0] <= '~') {
            line += key.code;
            put_char(key.code[0]);
        }
    }
}

void Screen::put_char(char c) {
    // Wrapping waits for the next character, so text that exactly fills a row, followed by a line
    // break, moves down only one row.
    if (column_ > columns) put_line_break();
    paint_cell(c);
    ++column_;
}

void Screen::paint_cell(char c) {
    const auto& rows_of_glyph = glyph(c);
    const int left = cell * (column_ - 1), top = cell * (row_ - 1);
    for (int dy = 0; dy < cell; ++dy) {
        // Needs row_ 1..25 and column_ 1..40, so that the cell lies inside the frame.
        uint8_t* pixel = &frame_.pixels[(top + dy) * Frame::width + left];
        for (int dx = 0; dx < cell; ++dx) {
            // Bit 7 of each glyph byte is the leftmost pixel. Clear bits are painted 0, so the old
            // contents of the cell are overwritten.
            pixel[dx] = (rows_of_glyph[dy] & (0x80 >> dx)) ? text_colour_ : 0;
        }
    }
}

// A line break on the bottom row moves the whole screen up one text row, as the PC's
// text output does in this mode.
void Screen::scroll_up() {
    const size_t row_bytes = static_cast<size_t>(cell) * Frame::width;
    // The source and destination overlap, hence memmove; each text row is 8 * 320 = 2560 bytes.
    std::memmove(frame_.pixels.data(), frame_.pixels.data() + row_bytes,
                 frame_.pixels.size() - row_bytes);
    std::fill(frame_.pixels.end() - row_bytes, frame_.pixels.end(), 0);
}

// Steps back over the last echoed character, across a wrap, and blanks its cell.
void Screen::erase_last_char() {
    if (column_ > 1) {
        --column_;
    } else if (row_ > 1) {
        --row_;
        // At row 1, column 1 the cursor stays put and only the first cell is blanked. At column 41
        // after a full row, the cursor steps back to 40 and blanks that cell.
        column_ = columns;
    }
    paint_cell(' ');
}
