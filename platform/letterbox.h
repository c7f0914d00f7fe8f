// Where the 320 x 200 frame goes in a window of any size.
#pragma once

struct Placement {
    int x, y, width, height;
};

// The largest whole multiple of 320 x 200 that fits, centred; a window smaller than one
// frame gets the largest fit that keeps the aspect ratio.
Placement letterbox(int window_width, int window_height);
