/*
 * Sizes the frame for a window and centres it.
 */
#include "letterbox.h"

#include <algorithm>

#include "frame.h"

Placement letterbox(int window_width, int window_height) {
    const int scale = std::min(window_width / Frame::width, window_height / Frame::height);
    int width = scale * Frame::width, height = scale * Frame::height;
    if (scale == 0) {
        // For example, a 160 x 150 window gives width min(160, 240) = 160, height 100, at x 0 and
        // y 25.
        width = std::min(window_width, window_height * Frame::width / Frame::height);
        height = width * Frame::height / Frame::width;
    }
    return {(window_width - width) / 2, (window_height - height) / 2, width, height};
}
