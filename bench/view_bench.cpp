// Full repaints of the editor screen: redraw_view (32 x 20 cells, 40,960 plots) and
// draw_panel (background, legend, swatches, view). Prints the median and best time of each
// over many repetitions; the targets are under 50 us and under 100 us.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "editor/model/workspace.h"
#include "editor/view/view.h"
#include "platform/backend.h"
#include "platform/screen.h"

namespace {

// A display nobody watches: drawing is all that is measured.
class NullBackend : public Backend {
public:
    std::optional<KeyPress> poll(const Frame&) override { return std::nullopt; }
    KeyPress wait(const Frame&) override { return {}; }
    void discard_keys(const Frame&) override {}
    bool shift_held() const override { return false; }
    void finish(const Frame&) override {}
    bool interactive() const override { return false; }
};

template <typename F>
void measure(const char* name, double target_us, F draw) {
    constexpr int runs = 2000;
    std::vector<double> micros;
    micros.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        draw();
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(micros.begin(), micros.end());
    std::printf("%-12s median %8.1f us   best %8.1f us   (target < %.0f us: %s)\n", name,
                micros[runs / 2], micros.front(), target_us,
                micros[runs / 2] < target_us ? "ok" : "MISSED");
}

}  // namespace

int main() {
    auto ws = std::make_unique<Workspace>();
    for (int t = 0; t <= Workspace::max_tile; ++t)
        for (int k = 1; k <= 64; ++k) ws->TileBank[t][k] = static_cast<Word>((t + k) % 64);
    for (int x = 1; x <= Workspace::map_columns; ++x)
        for (int y = 1; y <= Workspace::map_rows; ++y)
            ws->TileMap[x][y] = static_cast<Word>((x * 7 + y * 13) % 512);
    NullBackend backend;
    Screen screen(backend);
    screen.init_display();
    measure("redraw_view", 50, [&] { redraw_view(*ws, screen); });
    measure("draw_panel", 100, [&] { draw_panel(*ws, screen); });
    return 0;
}
