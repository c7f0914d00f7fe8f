/*
 * Feeds scripted keys to the editor under test and runs its passes: press queues keys in the
 * backend, pass queues one and runs a single main-loop pass, and run_keys loops main_pass until
 * the backend throws KeysRanOut, which run catches.
 */
#include "editor_fixture.h"

namespace {

ScriptStep step(const std::string& key, bool shift = false) {
    // An empty key becomes an empty step, which poll hands back as a poll that finds nothing.
    return key.empty() ? ScriptStep{} : KeyPress{key, shift};
}

}  // namespace

std::optional<KeyPress> ScriptedBackend::poll(const Frame&) {
    if (keys.empty()) {
        // With the limit of two, the third empty poll in a row throws; any step taken, a pause
        // included, resets the count.
        if (empty_polls_ == empty_polls_at_end) throw KeysRanOut{};
        ++empty_polls_;
        return std::nullopt;
    }
    empty_polls_ = 0;
    const ScriptStep next = keys.front();
    keys.pop_front();
    return next;
}

KeyPress ScriptedBackend::wait(const Frame&) {
    while (!keys.empty()) {
        const ScriptStep next = keys.front();
        keys.pop_front();
        if (next) return *next;
    }
    throw KeysRanOut{};
}

CurrentFolder::CurrentFolder(const std::filesystem::path& folder)
    : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

CurrentFolder::~CurrentFolder() { std::filesystem::current_path(previous_); }

void EditorTest::press(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) backend.keys.push_back(step(key));
}

void EditorTest::pass(const std::string& key, bool shift) {
    backend.keys.push_back(step(key, shift));
    main_pass(context);
}

void EditorTest::passes(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) pass(key);
}

void EditorTest::run_keys(const std::vector<std::string>& keys) {
    press(keys);
    run([this] {
        // Never returns by itself: only a throw from the backend, caught in run, ends the loop.
        for (;;) main_pass(context);
    });
}

Frame rendered_text(int row, int column, const std::string& text, int colour) {
    ScriptedBackend backend;
    Screen screen(backend);
    screen.init_display();
    screen.set_text_colour(colour);
    screen.locate(row, column);
    screen.print_text(text, false);
    return screen.frame();
}
