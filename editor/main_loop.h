#pragma once

class Channels;
class Screen;
struct Workspace;

// Runs the editor until "x" (or the end of a key script); never returns.
[[noreturn]] void run_main_loop(Workspace& ws, Screen& screen, Channels& files);
