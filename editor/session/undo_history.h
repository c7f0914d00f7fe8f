// Undo and redo: a shadow copy of the workspace's data, and after each key the words that
// differ from it kept as one step (runs of old and new words) with the place where the step
// was made. Cursors and the view origin are places, not data, so moving them makes no step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "editor/model/workspace.h"
#include "undoable_data.h"

// The loops that take keys: the main loop and the three sub-editors.
enum class EditorLoop { main, sprite_editor, tile_painter, mask_editor };

// Where a step was made, so that undo and redo can bring it back into view.
struct EditPlace {
    EditorLoop loop = EditorLoop::main;
    int session = 0;  // 0 in the main loop; each run of a sub-editor has its own number
    Word mode = 0;
    CellPos view;
    CellPos map_cursor;     // the main loop's MapCursor (saved while a sub-editor runs)
    CellPos editor_cursor;  // a sub-editor's cursor
    Word quarter = 0;       // SpriteQuarter
    decltype(Workspace::PaletteCursor) palette_cursor;
    decltype(Workspace::SpriteCursor) sprite_cursor;
};

struct EditStep {
    struct Run {
        uint32_t offset;  // into the undoable data, all parts one after the other
        uint32_t length;
    };
    EditPlace place;
    std::vector<Run> runs;
    std::vector<Word> before, after;  // the runs' words, one run after the other

    // Calls visit(part, index) for every word of the step.
    template <class Visit>
    void for_each_word(Visit visit) const;
    size_t memory() const;
};

class UndoHistory {
public:
    static constexpr size_t kept_steps = 1000;
    static constexpr size_t kept_bytes = size_t(64) << 20;

    // Starts with ws as it is. At least min_steps steps are kept, and more while they take
    // no more than max_bytes; the oldest go first.
    explicit UndoHistory(const Workspace& ws, size_t min_steps = kept_steps,
                         size_t max_bytes = kept_bytes);

    // Forgets every step and takes ws as it is now.
    void start(const Workspace& ws);
    // Keeps what changed since the last step as one step made here (nothing when nothing
    // changed); a new step drops the steps that could be redone.
    void record(const Workspace& ws);
    // Takes ws.SpriteCell as it is without a step: in the sprite-sheet editor it is a copy
    // of the sheet's current quarter, and the sheet carries every change.
    void absorb_sprite_cell(const Workspace& ws);
    // Puts back the data of the last step (after a failing command).
    void revert(Workspace& ws) const;

    // Undoes or redoes one step and returns it; null when there is none. Inside a
    // sub-editor only the steps of its own run are reached.
    const EditStep* undo(Workspace& ws);
    const EditStep* redo(Workspace& ws);

    // A sub-editor starts: what its entry changed becomes a step of the main loop, and the
    // steps made from now on are its own. leave_sub_editor goes back to the main loop.
    void enter_sub_editor(const Workspace& ws, EditorLoop loop);
    void leave_sub_editor();
    EditorLoop loop() const { return loop_; }

    size_t steps() const { return steps_.size(); }
    size_t memory() const { return memory_; }

private:
    EditPlace place_here(const Workspace& ws) const;
    bool reachable(const EditStep& step) const;
    void apply(Workspace& ws, const EditStep& step, const std::vector<Word>& words);
    void drop_oldest_beyond_limits();

    std::vector<Word> shadow_;
    std::deque<EditStep> steps_;
    size_t position_ = 0;  // steps_[position_ - 1] is undone next, steps_[position_] redone
    size_t memory_ = 0;
    size_t min_steps_, max_bytes_;
    EditorLoop loop_ = EditorLoop::main;
    int session_ = 0;
    int last_session_ = 0;
};

// While it lives, the steps made belong to a run of a sub-editor (see enter_sub_editor).
class SubEditorRun {
public:
    SubEditorRun(UndoHistory& history, const Workspace& ws, EditorLoop loop) : history_(history) {
        history.enter_sub_editor(ws, loop);
    }
    ~SubEditorRun() { history_.leave_sub_editor(); }
    SubEditorRun(const SubEditorRun&) = delete;
    SubEditorRun& operator=(const SubEditorRun&) = delete;

private:
    UndoHistory& history_;
};

template <class Visit>
void EditStep::for_each_word(Visit visit) const {
    for (const Run& run : runs) {
        const UndoablePart& part = part_at(run.offset);  // a run lies inside one part
        for (uint32_t offset = run.offset; offset < run.offset + run.length; ++offset)
            visit(part.part, static_cast<int>(offset - part.start));
    }
}
