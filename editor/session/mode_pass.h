// The shape shared by the four mode passes of the main loop and their commands.
#pragma once

#include <string>

class Channels;
struct OutputPaths;
class SavedCopies;
class Screen;
class UndoHistory;
struct Workspace;

// What a command works on: the workspace, the screen it draws on, the files it saves to and
// where they lie, with the undo history and the copies of what was last saved.
struct EditorContext {
    Workspace& ws;
    Screen& screen;
    Channels& files;
    const OutputPaths& paths;
    UndoHistory& history;
    SavedCopies& saved;
};

// finished: the main loop clamps the view origin and redraws a moved view. restart: a
// sub-editor ran or a command ended the pass; the next pass starts at once.
enum class PassEnd { finished, restart };

// One pass of a mode with this pass's key ("" when none was waiting).
using ModePass = PassEnd (*)(EditorContext& c, const std::string& key);
