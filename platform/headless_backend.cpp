/*
 * Plays a parsed key script as the keyboard, shows nothing and writes the last frame as PNG in
 * finish. poll and wait share the cursor next_, so each step is used once; shift_ follows the step
 * last returned.
 */
#include "headless_backend.h"

#include <utility>

#include "failure.h"
#include "png_write.h"

HeadlessBackend::HeadlessBackend(std::vector<ScriptStep> script, std::string screen_file)
    : script_(std::move(script)), screen_file_(std::move(screen_file)) {}

std::optional<KeyPress> HeadlessBackend::poll(const Frame&) {
    shift_ = false;
    if (next_ == script_.size()) {
        // Two polls return nothing after the script ends, and the third ends the program.
        if (empty_polls_ == empty_polls_at_end) end_program(0);
        ++empty_polls_;
        return std::nullopt;
    }
    const ScriptStep& step = script_[next_++];
    if (step) shift_ = step->shift;
    return step;
}

KeyPress HeadlessBackend::wait(const Frame&) {
    while (next_ < script_.size()) {
        const ScriptStep& step = script_[next_++];
        if (step) {
            shift_ = step->shift;
            return *step;
        }
    }
    end_program(0);
}

void HeadlessBackend::discard_keys(const Frame&) {}

bool HeadlessBackend::shift_held() const { return shift_; }

void HeadlessBackend::finish(const Frame& frame) { write_screen_file(screen_file_, frame); }

bool HeadlessBackend::interactive() const { return false; }
