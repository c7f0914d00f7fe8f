// The workspace data that undo covers, as one table: each part is a workspace member that
// is one flat run of words, placed at its offset in the undoable data (all parts one after
// the other, the offsets an undo step's runs use), with what the main screen redraws when
// one of its words changes and how the user is told about it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "editor/model/workspace.h"

// The undoable parts, in the order of their offsets.
enum class DataPart {
    tile_map,   // [column * 65 + row]
    tile_bank,  // [tile * 65 + pixel]
    tile_count,
    palette,       // [entry * 4 + component]
    walk_map,      // [column * 65 + row]
    sprite_sheet,  // [index]
    sprite_cell,   // [index]
    picked_value,
    region_corners,  // first column, first row, second column, second row
};

// What a changed word of a part redraws on the main screen after an undo or redo.
enum class Redraw {
    nothing,          // not shown on the main screen
    map_cells,        // the view cells of map cell [column * 65 + row]
    tiles,            // the view cells that show tile [tile * 65 + pixel]
    palette_entries,  // display entry [entry * 4 + component]
    walk_map,         // the walk cursor's cells
};

// How a part is named to the user, and the unit of one of its words ("sprite sheet",
// "pixel").
struct PartWords {
    std::string_view name, unit;
};

struct UndoablePart {
    DataPart part;
    uint32_t start;  // offset of the part's first word
    uint32_t size;   // in words
    Redraw redraw;
    PartWords user_words;
    size_t member_bytes;
    std::span<Word> (*words)(Workspace&);
    std::span<const Word> (*read)(const Workspace&);
};

// The member as words: an array of words or a struct of words has no padding (the sizes
// below are checked against sizeof).
template <auto member, class W>
auto member_words(W& ws) {
    using Value = std::conditional_t<std::is_const_v<W>, const Word, Word>;
    auto& data = ws.*member;
    return std::span<Value>(reinterpret_cast<Value*>(&data), sizeof data / sizeof(Word));
}

template <auto member>
constexpr UndoablePart undoable(DataPart part, uint32_t start, uint32_t size, Redraw redraw,
                                PartWords user_words) {
    return {part,
            start,
            size,
            redraw,
            user_words,
            sizeof(std::declval<Workspace&>().*member),
            &member_words<member, Workspace>,
            &member_words<member, const Workspace>};
}

// Offsets and sizes are written out so that the layout of a step's offsets reads here; the
// checks below keep them true to the members. SpriteCell is named the mask: the sprite-sheet
// editor keeps its changes in the sheet, so only the mask editor's steps hold it.
inline constexpr std::array undoable_parts{
    undoable<&Workspace::TileMap>(DataPart::tile_map, 0, 129 * 65, Redraw::map_cells,
                                  {"map", "cell"}),
    undoable<&Workspace::TileBank>(DataPart::tile_bank, 8385, 512 * 65, Redraw::tiles,
                                   {"tiles", "pixel"}),
    undoable<&Workspace::TileCount>(DataPart::tile_count, 41665, 1, Redraw::nothing,
                                    {"tile count", "value"}),
    undoable<&Workspace::Palette>(DataPart::palette, 41666, 256 * 4, Redraw::palette_entries,
                                  {"palette", "component"}),
    undoable<&Workspace::WalkMap>(DataPart::walk_map, 42690, 129 * 65, Redraw::walk_map,
                                  {"walk map", "cell"}),
    undoable<&Workspace::SpriteSheet>(DataPart::sprite_sheet, 51075, 1025, Redraw::nothing,
                                      {"sprite sheet", "pixel"}),
    undoable<&Workspace::SpriteCell>(DataPart::sprite_cell, 52100, 257, Redraw::nothing,
                                     {"mask", "cell"}),
    undoable<&Workspace::PickedValue>(DataPart::picked_value, 52357, 1, Redraw::nothing,
                                      {"picked value", "value"}),
    undoable<&Workspace::RegionCorners>(DataPart::region_corners, 52358, 4, Redraw::nothing,
                                        {"area corners", "coordinate"}),
};

static_assert(
    [] {
        for (size_t i = 0; i < undoable_parts.size(); ++i)
            if (undoable_parts[i].part != static_cast<DataPart>(i)) return false;
        return true;
    }(),
    "the table lists the parts in DataPart order, so a DataPart indexes it");
static_assert(undoable_parts.size() == static_cast<size_t>(DataPart::region_corners) + 1,
              "every DataPart has its row");
static_assert(
    [] {
        uint32_t next = 0;
        for (const UndoablePart& part : undoable_parts) {
            if (part.start != next) return false;
            next += part.size;
        }
        return true;
    }(),
    "each part starts where the one before ends");
static_assert(
    [] {
        for (const UndoablePart& part : undoable_parts)
            if (part.size * sizeof(Word) != part.member_bytes) return false;
        return true;
    }(),
    "each part's size in words is its member's size, without padding");

constexpr const UndoablePart& undoable_part(DataPart part) {
    return undoable_parts[static_cast<size_t>(part)];
}

// The part that holds this offset of the undoable data.
constexpr const UndoablePart& part_at(uint32_t offset) {
    size_t i = 0;
    while (offset >= undoable_parts[i].start + undoable_parts[i].size) ++i;
    return undoable_parts[i];
}
