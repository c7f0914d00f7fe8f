// Keys reach commands the same way everywhere: the four mode passes of the main loop and
// the three sub-editors look their key up in a table tested in order and move their cursor
// with the one arrow step; each pass runs inside run_keyed_pass and takes its key from
// poll_edit_key, which is where undo and redo, failing file commands and undo steps are
// handled for all of them.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "editor/model/workspace.h"
#include "mode_pass.h"

// What a command leaves for the rest of its pass: nothing more, its loop's redraw (the cell
// under the cursor, the walk cell's view cells, a sub-editor's grid), or the end of the pass
// (a sub-editor ran, a command ended the pass, a sub-editor is left).
enum class After { keep, redraw, leave };

struct KeyCommand {
    std::string_view key;
    After (*run)(EditorContext& c);
};

// The first command of the table with exactly this key (case counts); null when none has it.
const KeyCommand* find_command(std::span<const KeyCommand> commands, std::string_view key);
// Runs find_command's command; keep when there is none.
After run_command(std::span<const KeyCommand> commands, const std::string& key, EditorContext& c);

// Moves (column, row) for an arrow key, unclamped: Up row - step, Left column - step, Right
// column + step, Down row + step. False for any other key.
bool step_by_arrow(const std::string& key, Word& column, Word& row, int step = 1);
inline bool step_by_arrow(const std::string& key, CellPos& cursor) {
    return step_by_arrow(key, cursor.column, cursor.row);
}

// A pass's key; after an undo or redo the key is "" and undone is set.
struct EditKey {
    std::string key;
    bool undone = false;
};

// Polls this pass's key. Ctrl+Z undoes and Ctrl+Y or Ctrl+Shift+Z redoes one step here (see
// undo_view.h); the pass then goes on as with no key.
EditKey poll_edit_key(EditorContext& c);

// Runs one pass of a loop and returns what it returns (false once the loop is left). A file
// command that fails returns to the editor: the data goes back to the last step, unfinished
// files are dropped (the old ones stay whole) and the message waits for a key over the
// screen. Then whatever the key changed becomes one undo step, and the title follows.
bool run_keyed_pass(EditorContext& c, const std::function<bool()>& pass);
