#pragma once

class Channels;
class Screen;
struct Workspace;

// The 16 x 16 mask editor, entered from Walk mode "e". Returns to the main loop with
// MapCursor given back.
void mask_editor(Workspace& ws, Screen& screen, Channels& files);
