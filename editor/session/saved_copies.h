// What the user has not saved: one copy per kind of data as it was last loaded or saved.
// An edit is unsaved while the data differs from its copy, so undoing back to the saved
// state makes it clean again. The exports do not save the working set.
#pragma once

#include <optional>
#include <string>

#include "editor/model/workspace.h"

class SavedCopies {
public:
    // map.g ("4"), blocks.g with TileCount ("5"), pal.g ("9"), walk.g ("h", "H", "g"), the
    // sprite sheet's slot ("z", "s", "d") and the mask's slot.
    enum Kind { map, tiles, palette, walk_map, sprite_sheet, mask };

    // Everything as it was loaded; a mask exists only while the mask editor runs.
    explicit SavedCopies(const Workspace& ws);
    // The kind's data was just written to its file or read from it.
    void saved(Kind kind, const Workspace& ws);
    // The current quarter of the sheet (in SpriteCell) was written to a slot.
    void saved_quarter(const Workspace& ws);
    // The mask editor was left: its mask can no longer be saved.
    void forget_mask();

    bool unsaved(Kind kind, const Workspace& ws) const;
    // The unsaved kinds as the user names them ("map, walk map"); "" when all are saved.
    std::string unsaved_list(const Workspace& ws) const;

private:
    decltype(Workspace::TileMap) map_;
    decltype(Workspace::TileBank) tiles_;
    Word tile_count_;
    decltype(Workspace::Palette) palette_;
    decltype(Workspace::WalkMap) walk_map_;
    decltype(Workspace::SpriteSheet) sprite_sheet_;
    std::optional<decltype(Workspace::SpriteCell)> mask_;
};
