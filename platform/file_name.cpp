/*
 * Maps the names programs give onto the POSIX file system: resolve_file_name walks a path one
 * component at a time, keeping components that exist exactly and otherwise scanning the folder
 * with opendir/readdir for a match that ignores case. folder_of splits off the folder part, and
 * file_error_message turns errno values into report messages.
 */
#include "file_name.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <string_view>

namespace {

// stat follows symbolic links, so a link whose target is missing counts as not existing.
bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The entry of folder that equals wanted ignoring case; the smallest such name when there
// are several, so the choice never depends on the order of the folder.
std::optional<std::string> find_ignoring_case(const std::string& folder, std::string_view wanted) {
    DIR* dir = ::opendir(folder.c_str());
    // A missing or unreadable folder gives no match, so the caller keeps the rest of the name as
    // given.
    if (!dir) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (same_ignoring_case(name, wanted) && (!found || name < *found))
            found = std::string(name);
    }
    ::closedir(dir);
    return found;
}

std::string joined(const std::string& folder, std::string_view component) {
    if (folder.empty()) return std::string(component);
    if (folder.back() == '/') return folder + std::string(component);
    return folder + "/" + std::string(component);
}

}  // namespace

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::string resolve_file_name(const std::string& name) {
    if (name.empty() || exists(name)) return name;
    std::string resolved = name.front() == '/' ? "/" : "";
    size_t start = 0;
    // The <= lets the last component be handled; for "a/b" start goes 0, 2, 4 and the loop stops
    // once start passes the size 3.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string_view component(name.data() + start, end - start);
        start = end + 1;
        // Components left empty by doubled or trailing slashes are skipped, so "a//b" becomes
        // "a/b".
        if (component.empty()) continue;
        std::string exact = joined(resolved, component);
        if (component == "." || component == ".." || exists(exact)) {
            resolved = exact;
            continue;
        }
        auto match = find_ignoring_case(resolved.empty() ? "." : resolved, component);
        // A start past the end means this was the last component; otherwise the unmatched
        // component and the untouched rest of the name are kept as given.
        if (!match) return start > name.size() ? exact : joined(exact, name.substr(start));
        resolved = joined(resolved, *match);
    }
    return resolved;
}

std::string folder_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string file_error_message(int error_number) {
    switch (error_number) {
        case ENOENT:
        case ENOTDIR:
            return "Path not found";
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
            return "Path/File access error";
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return "Disk full";
        case ENAMETOOLONG:
            return "Bad file name";
        case EMFILE:
        case ENFILE:
            return "Too many files";
        default:
            return "Device I/O error";
    }
}
