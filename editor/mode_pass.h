// The shape shared by the four mode passes of the main loop and their commands.
#pragma once

#include <string>

class Channels;
class Screen;
struct Workspace;

// What a command works on: the workspace, the screen it draws on and the files it saves to.
struct EditorContext {
    Workspace& ws;
    Screen& screen;
    Channels& files;
};

// finished: the main loop clamps the view origin and redraws a moved view. restart: a
// sub-editor ran or a command ended the pass; the next pass starts at once.
enum class PassEnd { finished, restart };

// One pass of a mode with this pass's key ("" when none was waiting).
using ModePass = PassEnd (*)(Workspace& ws, Screen& screen, Channels& files,
                             const std::string& key);
