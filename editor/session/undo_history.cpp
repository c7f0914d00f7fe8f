/*
 * The undo history is built from diffs. A shadow copy of every undoable part of the workspace is
 * compared with the live data after each pass, and each changed stretch becomes a run holding its
 * old and new words. record appends a step and drops any redo steps beyond the position. undo and
 * redo write a step's before or after words into both the workspace and the shadow, so the next
 * record sees no change. revert copies the shadow back over the workspace. Each step remembers its
 * place; inside a sub-editor, only steps of that sub-editor's session can be undone or redone.
 */
#include "undo_history.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace {

// Equal words between two changes that still join them into one run: a run costs more than
// a few words.
constexpr size_t joined_gap = 4;
// Words compared at once while looking for the next change.
constexpr size_t block = 32;

// Adds the runs where now differs from shadow (which starts at offset base) to step, and
// brings the shadow up to date.
void collect_runs(std::span<const Word> now, Word* shadow, uint32_t base, EditStep& step) {
    const size_t size = now.size();
    // Most passes change nothing (an idle editor records on every pass): one compare of the
    // whole part says so.
    if (std::memcmp(now.data(), shadow, size * sizeof(Word)) == 0) return;
    for (size_t i = 0; i < size;) {
        // A whole equal block is skipped only at a multiple of 32 with a full block left. After a
        // run ends off that grid, the scan goes word by word until the next multiple of 32.
        if (i % block == 0 && i + block <= size &&
            std::memcmp(now.data() + i, shadow + i, block * sizeof(Word)) == 0) {
            i += block;
            continue;
        }
        if (now[i] == shadow[i]) {
            ++i;
            continue;
        }
        size_t end = i + 1;  // behind the last changed word of the run
        // A run keeps growing while another change follows within 4 words. Changes at 10 and 13
        // make one run 10..13 of length 4; changes at 10 and 15 make two runs.
        for (size_t j = end; j < size && j < end + joined_gap; ++j)
            if (now[j] != shadow[j]) end = j + 1;
        step.runs.push_back({static_cast<uint32_t>(base + i), static_cast<uint32_t>(end - i)});
        // before and after grow together: each run's words follow those of the earlier runs in
        // both vectors, which apply relies on when it walks them with one offset.
        step.before.insert(step.before.end(), shadow + i, shadow + end);
        step.after.insert(step.after.end(), now.data() + i, now.data() + end);
        // The shadow is updated so the next record compares against this pass's state.
        std::copy(now.data() + i, now.data() + end, shadow + i);
        i = end;
    }
}

}  // namespace

size_t EditStep::memory() const {
    // Capacities are counted rather than sizes, which is why record shrinks the vectors first.
    return sizeof(EditStep) + runs.capacity() * sizeof(Run) +
           (before.capacity() + after.capacity()) * sizeof(Word);
}

UndoHistory::UndoHistory(const Workspace& ws, size_t min_steps, size_t max_bytes)
    : min_steps_(min_steps), max_bytes_(max_bytes) {
    start(ws);
}

void UndoHistory::start(const Workspace& ws) {
    // The parts are concatenated into one shadow, so each part's start must equal its offset here;
    // record and apply index the shadow by part.start and run.offset.
    shadow_.clear();
    for (const UndoablePart& part : undoable_parts) {
        const auto words = part.read(ws);
        shadow_.insert(shadow_.end(), words.begin(), words.end());
    }
    steps_.clear();
    position_ = 0;
    memory_ = 0;
}

void UndoHistory::record(const Workspace& ws) {
    EditStep step;
    for (const UndoablePart& part : undoable_parts)
        collect_runs(part.read(ws), shadow_.data() + part.start, part.start, step);
    // A pass that changed nothing adds no step, so idle passes keep the redo steps.
    if (step.runs.empty()) return;
    step.place = place_here(ws);
    step.runs.shrink_to_fit();
    step.before.shrink_to_fit();
    step.after.shrink_to_fit();
    // The steps beyond the position (the redo branch) and their memory are discarded before the
    // new step is appended.
    for (size_t i = position_; i < steps_.size(); ++i) memory_ -= steps_[i].memory();
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(position_), steps_.end());
    memory_ += step.memory();
    steps_.push_back(std::move(step));
    position_ = steps_.size();
    drop_oldest_beyond_limits();
}

void UndoHistory::absorb_sprite_cell(const Workspace& ws) {
    // Only the sprite-cell part of the shadow is brought up to date, so the next record does not
    // turn those words into an undo step.
    const UndoablePart& cell = undoable_part(DataPart::sprite_cell);
    const auto words = cell.read(ws);
    std::copy(words.begin(), words.end(), shadow_.begin() + cell.start);
}

void UndoHistory::revert(Workspace& ws) const {
    for (const UndoablePart& part : undoable_parts)
        std::copy_n(shadow_.begin() + part.start, part.size, part.words(ws).begin());
}

const EditStep* UndoHistory::undo(Workspace& ws) {
    // Returns null when nothing is left to undo or the step belongs to another sub-editor session.
    if (position_ == 0 || !reachable(steps_[position_ - 1])) return nullptr;
    const EditStep& step = steps_[--position_];
    apply(ws, step, step.before);
    return &step;
}

const EditStep* UndoHistory::redo(Workspace& ws) {
    if (position_ == steps_.size() || !reachable(steps_[position_])) return nullptr;
    const EditStep& step = steps_[position_++];
    apply(ws, step, step.after);
    return &step;
}

void UndoHistory::enter_sub_editor(const Workspace& ws, EditorLoop loop) {
    // Pending changes are recorded first, so they carry the place of the loop being left rather
    // than that of the sub-editor.
    record(ws);
    loop_ = loop;
    // Each entry into a sub-editor gets a new session number, so steps from an earlier run of the
    // same sub-editor cannot be reached; the main loop uses 0.
    session_ = ++last_session_;
}

void UndoHistory::leave_sub_editor() {
    loop_ = EditorLoop::main;
    session_ = 0;
}

EditPlace UndoHistory::place_here(const Workspace& ws) const {
    EditPlace place;
    place.loop = loop_;
    place.session = session_;
    place.mode = ws.EditorMode;
    place.view = ws.MapView;
    const bool in_main_loop = loop_ == EditorLoop::main;
    // In a sub-editor, MapCursor holds the editor's cursor and the map cursor sits in
    // SavedMapCursor.
    place.map_cursor = in_main_loop ? ws.MapCursor : ws.SavedMapCursor;
    place.editor_cursor = in_main_loop ? CellPos{} : ws.MapCursor;
    place.quarter = ws.SpriteQuarter;
    place.palette_cursor = ws.PaletteCursor;
    place.sprite_cursor = ws.SpriteCursor;
    return place;
}

// The main loop reaches every step; a sub-editor only those of its own run.
bool UndoHistory::reachable(const EditStep& step) const {
    return loop_ == EditorLoop::main || step.place.session == session_;
}

void UndoHistory::apply(Workspace& ws, const EditStep& step, const std::vector<Word>& words) {
    size_t next = 0;
    for (const EditStep::Run& run : step.runs) {
        const UndoablePart& part = part_at(run.offset);
        const auto from = words.begin() + static_cast<std::ptrdiff_t>(next);
        std::copy_n(from, run.length, part.words(ws).begin() + (run.offset - part.start));
        // The shadow is written too, so the next record does not see the undo or redo as a new
        // edit.
        std::copy_n(from, run.length, shadow_.begin() + run.offset);
        next += run.length;
    }
}

void UndoHistory::drop_oldest_beyond_limits() {
    // min_steps_ wins over max_bytes_: that many steps stay even when the memory is over the
    // limit.
    while (steps_.size() > min_steps_ && memory_ > max_bytes_) {
        memory_ -= steps_.front().memory();
        steps_.pop_front();
        --position_;
    }
}
