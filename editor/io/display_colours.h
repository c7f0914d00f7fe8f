// What an import sets display entries 0..63 to. The imports only return it: start-up
// programs the display with it in an interactive run, and a batch run never shows it.
#pragma once

#include <array>

struct DisplayColour {
    int red = 0, green = 0, blue = 0;  // 6-bit components, 0..63
};

using DisplayColours = std::array<DisplayColour, 64>;
