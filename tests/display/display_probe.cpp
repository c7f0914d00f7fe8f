// A small program on the display: sets the editor's UI colours, prints a title, asks for a
// name, then polls keys until "q" ("f" fails on purpose). Every poll goes to probe.log, one
// line per key: the character, "#<code>" for control keys, "<scan>" for keys without a
// character, "+S" when Shift was held, and "-<n>" for n polls in a row that found no key.
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/channels.h"
#include "platform/failure.h"
#include "platform/program.h"
#include "platform/screen.h"

namespace {

struct UiColour {
    int index, red, green, blue;
};
constexpr UiColour ui_colours[] = {{200, 0, 0, 0},  {201, 30, 30, 30}, {202, 60, 60, 60},
                                   {203, 63, 0, 0}, {204, 0, 0, 63},   {205, 0, 63, 0},
                                   {206, 63, 0, 63}};

std::string describe(const std::string& key, bool shift) {
    std::string text;
    if (key.size() == 2 && key[0] == '\0') {
        text = "<" + std::to_string(static_cast<unsigned char>(key[1])) + ">";
    } else if (key[0] < ' ') {
        text = "#" + std::to_string(key[0]);
    } else {
        text = key;
    }
    return shift ? text + "+S" : text;
}

class Probe {
public:
    explicit Probe(Screen& screen) : screen_(screen), log_("probe.log") {}

    void run() {
        screen_.init_display();
        for (const auto& c : ui_colours) screen_.set_dac(c.index, c.blue, c.green, c.red);
        screen_.print_text("MOSAIKO PROBE", true);
        screen_.print_text("NAME ", false);
        const std::string name = screen_.input_text();
        log_ << "name " << name << "\n" << std::flush;
        screen_.set_text_colour(202);
        screen_.print_text("HELLO " + name, true);
        for (;;) poll();
    }

    // The count of empty polls that were not followed by a key.
    void end() { flush_empty_polls(); }

private:
    void poll() {
        const std::string key = screen_.poll_key();
        if (key.empty()) {
            ++empty_polls_;
            return;
        }
        flush_empty_polls();
        log_ << describe(key, screen_.shift_held()) << "\n" << std::flush;
        if (key == "q") end_program(0);
        if (key == "f") fail("Probe failure", "probe");
        if (key.size() == 1 && key[0] >= ' ') screen_.print_text(key, false);
    }

    void flush_empty_polls() {
        if (empty_polls_ > 0) log_ << "-" << empty_polls_ << "\n" << std::flush;
        empty_polls_ = 0;
    }

    Screen& screen_;
    std::ofstream log_;
    long empty_polls_ = 0;
};

}  // namespace

int main() {
    std::unique_ptr<Backend> backend;
    try {
        backend = make_backend();
    } catch (const Failure& failure) {
        const std::string report = error_report("MOSAIKO", failure);
        std::fputs(report.c_str(), stderr);
        return 2;
    }
    Screen screen(*backend);
    Channels channels;
    Probe probe(screen);
    return run_program(
        "MOSAIKO", screen, channels, [&] { probe.run(); },
        [&] {
            probe.end();
            screen.finish();
        });
}
