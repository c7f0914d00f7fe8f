/*
 * A failure is shown in a framed box drawn over the view. The message and the detail are each
 * word-wrapped to rows of 26 characters. Together they are cut to six rows, followed by a blank
 * row and a key prompt. The screen is snapshot before drawing and restored after the key. It is
 * also restored when waiting for the key throws a further Failure, which is then passed on.
 */
#include "failure_box.h"

#include <string>
#include <string_view>
#include <vector>

#include "editor/model/workspace.h"
#include "editor/view/view.h"
#include "platform/error_line.h"
#include "platform/failure.h"
#include "platform/screen.h"

namespace {

// Text rows and columns of the box's text; the frame lies in the cells around it.
constexpr int first_row = 8;
constexpr int first_column = 4;
constexpr int width = 26;
constexpr int max_lines = 8;

// Breaks text into rows of at most width characters, between words where it can.
void wrap(std::string_view text, std::vector<std::string>& lines) {
    while (!text.empty()) {
        // rfind takes the last space at an index ≤ 26, so a word that ends exactly at column 26
        // still fits. With no space, or only one at the very start, the row is cut hard at 26
        // characters.
        size_t cut = text.size() <= width ? text.size() : text.rfind(' ', width);
        if (cut == std::string_view::npos || cut == 0) cut = width;
        lines.emplace_back(text.substr(0, cut));
        text.remove_prefix(cut);
        // The single space where the break fell is dropped, so the next row does not start with
        // it.
        if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    }
}

std::vector<std::string> box_lines(const Failure& failure) {
    std::vector<std::string> lines;
    wrap(failure.message, lines);
    wrap(failure.detail, lines);
    // Room is left for the blank row and the prompt, so the box never holds more than max_lines
    // rows.
    if (lines.size() > max_lines - 2) lines.resize(max_lines - 2);
    lines.emplace_back("");
    lines.emplace_back("Press a key");
    return lines;
}

void draw_box(Screen& screen, const std::vector<std::string>& lines) {
    // Text column c starts at pixel 8 × (c − 1), and the box reaches 4 pixels beyond the text on
    // each side: for column 4 the left edge is 8 × 3 − 4 = 20.
    const int left = 8 * (first_column - 1) - 4, right = 8 * (first_column - 1 + width) + 3;
    const int top = 8 * (first_row - 1) - 4;
    const int bottom = 8 * (first_row - 1 + static_cast<int>(lines.size())) + 3;
    // The box is filled with colour 0 one line at a time, hiding the view behind the text.
    for (int y = top; y <= bottom; ++y) screen.draw_line(left, y, right, y, 0);
    draw_outline(screen, left + 1, top + 1, right - 1, bottom - 1, ui_text);
    screen.set_text_colour(ui_text);
    int row = first_row;
    for (const std::string& line : lines) {
        screen.locate(row++, first_column);
        screen.print_text(line, false);
    }
}

}  // namespace

void show_failure(Screen& screen, const Failure& failure) {
    const Screen::Snapshot covered = screen.snapshot();
    draw_box(screen, box_lines(failure));
    print_error_line("mosaiko: " + failure.message +
                     (failure.detail.empty() ? "" : ": " + failure.detail));
    try {
        screen.wait_any_key();
    } catch (const Failure&) {
        screen.restore(covered);
        throw;
    }
    screen.restore(covered);
}
