#include "undo_note.h"

#include <array>

#include "undoable_data.h"

namespace {

// What each loop's screen shows of the data: the main loop what it redraws after an undo
// and the tile count in the title; each sub-editor its grid.
bool shown_in(EditorLoop loop, const UndoablePart& part) {
    switch (loop) {
        case EditorLoop::main:
            return part.redraw != Redraw::nothing || part.part == DataPart::tile_count;
        case EditorLoop::sprite_editor:
            return part.part == DataPart::sprite_sheet || part.part == DataPart::sprite_cell;
        case EditorLoop::tile_painter:
            return part.part == DataPart::tile_bank;
        case EditorLoop::mask_editor:
            return part.part == DataPart::sprite_cell;
    }
    return false;
}

}  // namespace

std::string unseen_change_note(const EditStep& step, EditorLoop loop, bool redo) {
    // A run may hold a few unchanged words between two changes; they are not counted.
    std::array<int, undoable_parts.size()> changed{};
    size_t word = 0;  // for_each_word visits the words in the order of before and after
    step.for_each_word([&](DataPart part, int) {
        if (step.before[word] != step.after[word]) ++changed[static_cast<size_t>(part)];
        ++word;
    });
    std::string note;
    for (const UndoablePart& part : undoable_parts) {
        const int count = changed[static_cast<size_t>(part.part)];
        if (count == 0 || shown_in(loop, part)) continue;
        note += note.empty() ? (redo ? "redid: " : "undid: ") : "; ";
        note += std::string(part.user_words.name) + ", " + std::to_string(count) + " " +
                std::string(part.user_words.unit) + (count == 1 ? "" : "s");
    }
    return note;
}
