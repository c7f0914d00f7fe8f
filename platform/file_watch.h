// Waiting for files to change, for a program that converts them again each time (--watch).
// Each file's folder is watched rather than the file, so that a save by rename-over or by
// delete-and-recreate is seen as well as a write in place.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct WatchedFile {
    std::string name;  // as the run opens it; matched without regard to case like every name
    bool rewritten_by_run = false;  // the run writes it itself: what it leaves is no change
};

class FileWatch {
public:
    // Starts watching. From here on SIGINT and SIGTERM no longer end the program (a run in
    // progress finishes its files): they end wait_for_change. Fails with an error report when
    // a folder cannot be watched.
    explicit FileWatch(const std::vector<WatchedFile>& files);
    // Gives SIGINT and SIGTERM back, dropping those that ended the wait.
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Before a run: notes the files the run only reads, as it is about to read them.
    void note_inputs();
    // After a run: notes the files the run rewrote, so their new state is not a change.
    void note_outputs();
    // Blocks until a watched file differs from its note, once a burst of events has settled
    // (an editor's save is often several). False when SIGINT or SIGTERM came.
    bool wait_for_change();

private:
    struct State;
    std::unique_ptr<State> state_;
};
