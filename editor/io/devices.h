#pragma once

class Channels;
class Console;

// What an import reaches outside the workspace: the text for prompts and messages, and the
// files. The display is start-up's: an import only returns the colours it should show.
struct Devices {
    Console& console;
    Channels& files;
};
