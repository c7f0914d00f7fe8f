/*
 * Runs the console over the process's standard streams: text goes to stdout through stdio, and
 * answers come line by line from stdin. wait_any_key puts the terminal into raw mode for one byte
 * and restores it afterwards. enter_echoed_ links read_line with put_line_break, so the newline a
 * terminal already echoed is not printed twice; any put_text in between clears it.
 */
#include "terminal_console.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "failure.h"

bool TerminalConsole::interactive() const { return ::isatty(0) && ::isatty(1); }

void TerminalConsole::wait_any_key() {
    if (!::isatty(0)) return;
    termios saved;
    if (::tcgetattr(0, &saved) != 0) return;
    termios raw = saved;
    // Without ICANON a read returns per byte, and without ECHO the key is not shown; VMIN 1, VTIME
    // 0 waits with no timeout.
    raw.c_lflag &= ~tcflag_t(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(0, TCSANOW, &raw);
    // A short pause, so that a key still held from before is dropped with the rest.
    timespec pause{0, 200'000'000};
    ::nanosleep(&pause, nullptr);
    ::tcflush(0, TCIFLUSH);
    char key;
    // The read is retried only when a signal interrupts it; end of file or any other error also
    // ends the wait.
    while (::read(0, &key, 1) < 0 && errno == EINTR) {
    }
    ::tcsetattr(0, TCSANOW, &saved);
}

void TerminalConsole::put_text(std::string_view text) {
    enter_echoed_ = false;
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void TerminalConsole::put_line_break() {
    if (!enter_echoed_) std::fputc('\n', stdout);
    enter_echoed_ = false;
}

std::string TerminalConsole::read_line() {
    // Flushing shows a prompt written without a newline before getline blocks.
    std::fflush(stdout);
    char* buffer = nullptr;
    size_t capacity = 0;
    ssize_t length = ::getline(&buffer, &capacity, stdin);
    std::string line = length < 0 ? "" : std::string(buffer, size_t(length));
    std::free(buffer);
    if (length < 0)
        fail("Input past end of file", "read standard input",
             "standard input: the input ended before the answer");
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (::isatty(0)) {
        enter_echoed_ = true;
    } else {
        put_text(line);  // a redirected answer shows in the transcript as if typed
    }
    return line;
}
