/*
 * Every edit loop shares this key handling. It covers command lookup by exact key, the arrow step,
 * and key polling with undo and redo taken before a pass sees the key. It also holds the wrapper
 * that runs one pass. A failing file command rolls the data back and is shown as a message; in
 * every case the wrapper then records an undo step and updates the window title.
 */
#include "key_dispatch.h"

#include <utility>

#include "failure_box.h"
#include "platform/channels.h"
#include "platform/failure.h"
#include "platform/screen.h"
#include "saved_copies.h"
#include "undo_history.h"
#include "undo_view.h"
#include "window_title.h"

namespace {

struct ArrowStep {
    const std::string& key;
    int column, row;
};

// The data goes back to the last step and unfinished files are dropped, so the old ones
// stay whole; the message waits for a key. A save asked for while it waits (by closing the
// window) may fail in turn and is shown the same way.
void return_to_editor(EditorContext& c, Failure failure) {
    for (;;) {
        // revert copies the history's shadow back, which holds the data as of the last recorded
        // step, so whatever the failed pass changed is undone.
        c.history.revert(c.ws);
        c.files.abandon_all();
        try {
            show_failure(c.screen, failure);
            return;
        } catch (const Failure& next) {
            // A Failure thrown while the box waited loops round to roll back again and show that
            // failure instead.
            failure = next;
        }
    }
}

void show_title(EditorContext& c) {
    const std::string written = c.files.take_written();
    if (!written.empty()) c.screen.note("wrote " + written);
    // The title reflects the current loop and whether any kind of data is unsaved.
    c.screen.set_title(window_title(c.ws, c.history.loop(), !c.saved.unsaved_list(c.ws).empty()));
}

}  // namespace

const KeyCommand* find_command(std::span<const KeyCommand> commands, std::string_view key) {
    for (const KeyCommand& command : commands)
        if (command.key == key) return &command;
    return nullptr;
}

After run_command(std::span<const KeyCommand> commands, const std::string& key, EditorContext& c) {
    const KeyCommand* command = find_command(commands, key);
    return command ? command->run(c) : After::keep;
}

bool step_by_arrow(const std::string& key, Word& column, Word& row, int step) {
    // The table is built once, on the first call.
    static const ArrowStep arrows[] = {
        {key::up, 0, -1}, {key::left, -1, 0}, {key::right, 1, 0}, {key::down, 0, 1}};
    for (const ArrowStep& arrow : arrows) {
        if (key != arrow.key) continue;
        // Left with step 8 subtracts 8 from column; the result is not clamped here.
        column = static_cast<Word>(column + step * arrow.column);
        row = static_cast<Word>(row + step * arrow.row);
        return true;
    }
    return false;
}

EditKey poll_edit_key(EditorContext& c) {
    std::string key = c.screen.poll_key();
    const bool shift = c.screen.shift_held();
    // Ctrl+Z with Shift held counts as redo, not undo.
    const bool undo = key == key::ctrl_z && !shift;
    const bool redo = key == key::ctrl_y || (key == key::ctrl_z && shift);
    if (!undo && !redo) return {std::move(key), false};
    // The undo key is consumed: the pass sees "" together with the outcome of the undo step.
    return {"", take_undo_step(c, redo)};
}

bool run_keyed_pass(EditorContext& c, const std::function<bool()>& pass) {
    bool stay = true;
    try {
        stay = pass();
    } catch (const Failure& failure) {
        return_to_editor(c, failure);
    }
    // This also runs after a failure. The data was reverted to the shadow, so no step is recorded
    // for the failed pass.
    c.history.record(c.ws);
    show_title(c);
    return stay;
}
