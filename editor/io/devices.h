#pragma once

class Channels;
class Console;
struct OutputPaths;

// What an import reaches outside the workspace: the text for prompts and messages, the
// files, and where the working set and the scratch files lie. The display is start-up's: an
// import only returns the colours it should show.
struct Devices {
    Console& console;
    Channels& files;
    const OutputPaths& paths;
};
