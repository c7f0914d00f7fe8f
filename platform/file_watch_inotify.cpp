// FileWatch on Linux: inotify on the folder of each watched file, and SIGINT and SIGTERM read
// from a signalfd, so that one poll waits for both and nothing wakes up in between.
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "failure.h"
#include "file_name.h"
#include "file_watch.h"

namespace {

// A burst of events ends when none came for this long: a save by temporary file and rename
// is several events, and converting a half-written picture would only be refused.
constexpr int settle_ms = 100;

constexpr uint32_t save_events = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE;

// What tells one version of a file from the next; a missing file has the empty stamp.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};

    bool operator==(const FileStamp& other) const {
        auto same = [](const timespec& a, const timespec& b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return device == other.device && inode == other.inode && size == other.size &&
               same(modified, other.modified) && same(changed, other.changed);
    }
};

FileStamp stamp_of(const std::string& name) {
    struct stat st;
    if (::stat(resolve_file_name(name).c_str(), &st) != 0) return {};
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

std::string base_name(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void fail_watching(const std::string& name) {
    const int error = errno;
    fail(file_error_message(error), "watch " + name, name + ": " + std::strerror(error));
}

enum class Wake { event, signal, quiet };

}  // namespace

struct FileWatch::State {
    struct Entry {
        WatchedFile file;
        int folder_watch;  // the inotify watch of its folder
        std::string base;  // its name in the folder, as found when the watch started
        FileStamp note;
    };
    std::vector<Entry> entries;
    int inotify_fd = -1;
    int signal_fd = -1;
    sigset_t stop_signals{}, old_mask{};

    ~State() {
        if (inotify_fd >= 0) ::close(inotify_fd);
        if (signal_fd >= 0) {
            // Drop the stop signals taken, or unblocking them would end the program after all.
            signalfd_siginfo info;
            while (::read(signal_fd, &info, sizeof info) == ssize_t(sizeof info)) {
            }
            ::close(signal_fd);
            ::sigprocmask(SIG_SETMASK, &old_mask, nullptr);
        }
    }

    Wake wait(int timeout_ms) const {
        pollfd fds[2] = {{inotify_fd, POLLIN, 0}, {signal_fd, POLLIN, 0}};
        int ready;
        do ready = ::poll(fds, 2, timeout_ms);
        while (ready < 0 && errno == EINTR);
        if (ready < 0) fail_watching("the watched files");
        if (fds[1].revents) return Wake::signal;
        return ready == 0 ? Wake::quiet : Wake::event;
    }

    bool concerns_watched(const inotify_event& event) const {
        if (event.mask & IN_Q_OVERFLOW) return true;  // events were lost: look at every file
        if (event.len == 0) return false;
        for (const Entry& entry : entries)
            if (entry.folder_watch == event.wd && same_ignoring_case(event.name, entry.base))
                return true;
        return false;
    }

    // Reads the events that wait; true when one may concern a watched file.
    bool read_events() const {
        alignas(inotify_event) char buffer[8192];
        bool concerned = false;
        ssize_t length;
        while ((length = ::read(inotify_fd, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                concerned = concerned || concerns_watched(*event);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return concerned;
    }

    bool any_changed() const {
        for (const Entry& entry : entries)
            if (!(stamp_of(entry.file.name) == entry.note)) return true;
        return false;
    }

    void note(bool rewritten_by_run) {
        for (Entry& entry : entries)
            if (entry.file.rewritten_by_run == rewritten_by_run)
                entry.note = stamp_of(entry.file.name);
    }
};

FileWatch::FileWatch(const std::vector<WatchedFile>& files) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.inotify_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (s.inotify_fd < 0) fail_watching("inotify");
    for (const WatchedFile& file : files) {
        const std::string real = resolve_file_name(file.name);
        const std::string folder = folder_of(real);
        const int watch = ::inotify_add_watch(s.inotify_fd, folder.c_str(), save_events);
        if (watch < 0) fail_watching(folder);
        s.entries.push_back({file, watch, base_name(real), {}});
    }
    sigemptyset(&s.stop_signals);
    sigaddset(&s.stop_signals, SIGINT);
    sigaddset(&s.stop_signals, SIGTERM);
    if (::sigprocmask(SIG_BLOCK, &s.stop_signals, &s.old_mask) != 0) fail_watching("signals");
    s.signal_fd = ::signalfd(-1, &s.stop_signals, SFD_NONBLOCK | SFD_CLOEXEC);
    if (s.signal_fd < 0) {
        const int error = errno;
        ::sigprocmask(SIG_SETMASK, &s.old_mask, nullptr);
        errno = error;
        fail_watching("signals");
    }
}

FileWatch::~FileWatch() = default;

void FileWatch::note_inputs() { state_->note(false); }

void FileWatch::note_outputs() { state_->note(true); }

bool FileWatch::wait_for_change() {
    State& s = *state_;
    for (;;) {
        Wake wake = s.wait(-1);
        if (wake == Wake::signal) return false;
        if (!s.read_events()) continue;
        while ((wake = s.wait(settle_ms)) == Wake::event) s.read_events();
        if (wake == Wake::signal) return false;
        if (s.any_changed()) return true;
    }
}
