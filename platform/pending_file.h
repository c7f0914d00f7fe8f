// New contents of a file, kept out of sight until they are complete: an unnamed file in the
// target's folder (O_TMPFILE) that is linked into place at the end, so a failure or a kill
// at any moment leaves the old file and nothing beside it. Where the file system has no
// unnamed files, a hidden temporary name stands in for one.
#pragma once

#include <sys/types.h>

#include <string>

struct PendingFile {
    std::string target;     // the file the contents replace
    std::string temp;       // their hidden name; empty while they have none
    bool replaces = false;  // the target existed when the contents were opened
};

// Opens the pending contents in the folder of file.target with the given permissions
// (umask_bits: the process's umask). Returns the descriptor, or -1 with errno set.
int open_pending(PendingFile& file, mode_t mode, mode_t umask_bits);

// Puts the complete contents of fd in place of the target in one step; durable: they reach
// the disk before, and the folder's entry after. Returns false with errno set (the target
// then stays as it was).
bool put_in_place(PendingFile& file, int fd, bool durable);

// Removes a hidden name the pending contents still have; the target stays as it was.
void drop_pending(PendingFile& file) noexcept;
