// Undo history: recording a step and undoing it for the largest steps a key makes ("R" on
// 511 tiles, a 64 x 64 region paste) and the look for changes every pass of the editor
// makes, against a target of 1 ms each; and the memory of 1,000 steps, typical ones (one
// word each: "=", a colour component, a walk flag, a pixel) and the largest, against the
// 64 MiB up to which the history keeps more than 1,000 steps.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "editor/model/workspace.h"
#include "editor/session/undo_history.h"

namespace {

using Change = std::function<void(Workspace&)>;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Every pixel of tiles 1..511 in the bank of the tile's first pixel, as "R" leaves them.
void unify_banks(Workspace& ws) {
    for (int t = 1; t <= Workspace::max_tile; ++t)
        for (int k = 1; k <= 64; ++k)
            ws.TileBank[t][k] =
                static_cast<Word>((ws.TileBank[t][1] & 48) | (ws.TileBank[t][k] & 15));
}

// A bank that differs from the first pixel's in most pixels, as an imported picture may have.
void mix_banks(Workspace& ws) {
    for (int t = 1; t <= Workspace::max_tile; ++t)
        for (int k = 1; k <= 64; ++k) ws.TileBank[t][k] = static_cast<Word>((t * 7 + k * 13) % 64);
}

// Region cells 1..64 x 1..64 take new tile numbers, as "n" with a 64 x 64 region.
void paste_region(Workspace& ws) {
    for (int x = 1; x <= 64; ++x)
        for (int y = 1; y <= 64; ++y)
            ws.TileMap[x][y] = static_cast<Word>((ws.TileMap[x][y] + x + y + 1) % 512);
}

void time_step(const char* name, Workspace& ws, const Change& prepare, const Change& change) {
    constexpr int runs = 200;
    UndoHistory history(ws);
    std::vector<double> record, undo;
    for (int i = 0; i < runs; ++i) {
        prepare(ws);
        history.start(ws);
        change(ws);
        const auto start = std::chrono::steady_clock::now();
        history.record(ws);
        const auto recorded = std::chrono::steady_clock::now();
        history.undo(ws);
        const auto undone = std::chrono::steady_clock::now();
        record.push_back(std::chrono::duration<double, std::micro>(recorded - start).count());
        undo.push_back(std::chrono::duration<double, std::micro>(undone - recorded).count());
    }
    std::printf("%-22s record %7.1f us   undo %7.1f us   (target < 1000 us each)\n", name,
                median(record), median(undo));
}

// The memory of 1,000 steps, each made by change(ws, step number).
void steps_memory(const char* name, Workspace& ws,
                  const std::function<void(Workspace&, int)>& change) {
    constexpr int steps = 1000;
    UndoHistory history(ws);
    for (int i = 0; i < steps; ++i) {
        change(ws, i);
        history.record(ws);
    }
    std::printf("%-22s %zu steps kept, %8.1f KiB, %6.0f bytes a step   (limit 64 MiB)\n", name,
                history.steps(), history.memory() / 1024.0,
                static_cast<double>(history.memory()) / static_cast<double>(history.steps()));
}

}  // namespace

int main() {
    auto ws = std::make_unique<Workspace>();
    const Change nothing = [](Workspace&) {};
    time_step("\"R\" on 511 tiles", *ws, mix_banks, unify_banks);
    time_step("64 x 64 region paste", *ws, nothing, paste_region);
    time_step("no change (each pass)", *ws, nothing, nothing);

    steps_memory("typical steps", *ws, [](Workspace& ws, int i) {
        switch (i % 4) {
            case 0:
                ++ws.TileMap[1 + i % 64][1 + i / 64 % 64];
                break;  // "=" on a cell
            case 1:
                ws.Palette[i % 64][1 + i % 3] ^= 1;
                break;  // "1", "2", "3"
            case 2:
                ws.WalkMap[1 + i % 32][1 + i / 32 % 32] ^= 16;
                break;  // "t"
            default:
                ++ws.TileBank[1 + i % 511][1 + i % 64];
                break;  // a pixel
        }
    });
    steps_memory("\"R\" steps", *ws, [](Workspace& ws, int i) {
        if (i % 2 == 0)
            mix_banks(ws);
        else
            unify_banks(ws);
    });
    return 0;
}
