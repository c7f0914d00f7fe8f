#pragma once

class Channels;
class Screen;
struct Workspace;

// The sprite-sheet editor, entered from Sprites mode: "6" grabs the sheet from the
// screen, "d" loads it from a slot. Returns to the main loop with MapCursor given back.
void sprite_editor(Workspace& ws, Screen& screen, Channels& files, bool from_slot);
