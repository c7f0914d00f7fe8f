/*
 * One snapshot is kept per kind of data as it was last loaded or saved, and a kind is unsaved
 * while the live workspace differs from it. saved refreshes one snapshot after a file command.
 * saved_quarter patches only the 256 words of the sheet's current quarter. The mask snapshot is
 * optional: it exists from saved(mask) until forget_mask, and outside that span the mask never
 * counts as unsaved.
 */
#include "saved_copies.h"

#include <array>
#include <string_view>

namespace {

// Indexed by Kind, so this order must match the enum.
constexpr std::array<std::string_view, 6> kind_names{"map",      "tiles",        "palette",
                                                     "walk map", "sprite sheet", "mask"};

}  // namespace

SavedCopies::SavedCopies(const Workspace& ws) {
    // mask is left out, so mask_ stays empty until a saved(mask) call.
    for (Kind kind : {map, tiles, palette, walk_map, sprite_sheet}) saved(kind, ws);
}

void SavedCopies::saved(Kind kind, const Workspace& ws) {
    switch (kind) {
        case map:
            map_ = ws.TileMap;
            break;
        case tiles:
            tiles_ = ws.TileBank;
            // TileCount belongs to the tiles kind, so a change to the count alone makes tiles
            // unsaved.
            tile_count_ = ws.TileCount;
            break;
        case palette:
            palette_ = ws.Palette;
            break;
        case walk_map:
            walk_map_ = ws.WalkMap;
            break;
        case sprite_sheet:
            sprite_sheet_ = ws.SpriteSheet;
            break;
        case mask:
            mask_ = ws.SpriteCell;
            break;
    }
}

void SavedCopies::saved_quarter(const Workspace& ws) {
    // Cell words 1..256 go to sheet positions SpriteQuarter + 1 .. SpriteQuarter + 256; the rest
    // of the sheet's copy is untouched.
    for (int i = 1; i <= 256; ++i) sprite_sheet_[ws.SpriteQuarter + i] = ws.SpriteCell[i];
}

void SavedCopies::forget_mask() { mask_.reset(); }

bool SavedCopies::unsaved(Kind kind, const Workspace& ws) const {
    switch (kind) {
        case map:
            return map_ != ws.TileMap;
        case tiles:
            return tile_count_ != ws.TileCount || tiles_ != ws.TileBank;
        case palette:
            return palette_ != ws.Palette;
        case walk_map:
            return walk_map_ != ws.WalkMap;
        case sprite_sheet:
            return sprite_sheet_ != ws.SpriteSheet;
        case mask:
            // With no mask copy, the mask counts as saved.
            return mask_ && *mask_ != ws.SpriteCell;
    }
    // Reached only for a value outside the enum.
    return false;
}

std::string SavedCopies::unsaved_list(const Workspace& ws) const {
    std::string list;
    for (Kind kind : {map, tiles, palette, walk_map, sprite_sheet, mask}) {
        // Names follow the enum's order, not the order of the edits.
        if (!unsaved(kind, ws)) continue;
        if (!list.empty()) list += ", ";
        list += kind_names[kind];
    }
    return list;
}
