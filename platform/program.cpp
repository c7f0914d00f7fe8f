#include "program.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>
#include <new>

#include "channels.h"
#include "console.h"
#include "failure.h"

namespace {

// What escaped, as a report; anything but a Failure is a fault of the program itself.
Failure failure_of(std::exception_ptr escaped) {
    try {
        std::rethrow_exception(escaped);
    } catch (const Failure& failure) {
        return failure;
    } catch (const std::bad_alloc&) {
        return {"Out of memory", "unknown", "out of memory"};
    } catch (const std::exception& e) {
        return {std::string("Internal error (") + e.what() + ")", "unknown", e.what()};
    } catch (...) {
        return {"Internal error", "unknown", "internal error"};
    }
}

void write_error(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

// The report on standard error and on the console, then the key wait when someone watches.
void report(const char* module, Console& console, const Failure& failure) {
    std::fflush(stdout);
    std::string text = error_report(module, failure) + failure_line(module, failure) + "\n";
    bool wait = console.interactive();
    if (wait) text += "\nHit any key to return to system";
    write_error(text);
    try {
        console.show_report(text);
        if (wait) console.wait_any_key();
    } catch (...) {
        // The display or keyboard is what failed; the report on standard error stands.
    }
    if (wait) write_error("\n");
}

}  // namespace

std::string error_report(const char* module, const Failure& failure) {
    std::string name = module;
    name.resize(std::max<size_t>(name.size(), 8), ' ');
    const std::string& place = failure.place.empty() ? "unknown" : failure.place;
    return "\n" + failure.message + " in module " + name + " at address " + place + "\n";
}

std::string failure_line(const char* module, const Failure& failure) {
    std::string program = module;
    for (char& c : program)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return program + ": " + (failure.detail.empty() ? failure.message : failure.detail);
}

int run_program(const char* module, Console& console, Channels& channels,
                const std::function<void()>& body, const std::function<void()>& on_end) {
    // A write past the file-size limit then fails like a full disk and is reported, instead
    // of killing the program before it can remove its temporary file.
    std::signal(SIGXFSZ, SIG_IGN);
    int status = 0;
    bool failed = false;
    try {
        try {
            body();
        } catch (const ProgramEnd& end) {
            status = end.status;
        }
        channels.close_all();
    } catch (...) {
        failed = true;
        status = 2;
        Failure failure = failure_of(std::current_exception());
        channels.abandon_all();
        report(module, console, failure);
    }
    if (on_end) {
        try {
            on_end();
        } catch (const ProgramEnd&) {
            // Ending while ending changes nothing.
        } catch (...) {
            // A failure while ending is reported unless a report was already made.
            if (!failed) {
                status = 2;
                report(module, console, failure_of(std::current_exception()));
            }
        }
    }
    std::fflush(stdout);
    std::fflush(stderr);
    return status;
}
