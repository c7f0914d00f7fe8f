#pragma once

class Channels;
class Console;
class Screen;

// What an import reaches outside the workspace: the text for prompts and messages, the
// files, and the display, which is null in a batch run (a batch run never touches it).
struct Devices {
    Console& console;
    Channels& files;
    Screen* screen;
};
