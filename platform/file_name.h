// File names as the programs give them, mapped onto this file system.
#pragma once

#include <string>
#include <string_view>

// The real name of a file, matched case-insensitively component by component when the exact
// name does not exist. Folders found that way are kept; the first component that exists in
// no case, and all after it, stay as given (so a new file is created under that name).
std::string resolve_file_name(const std::string& name);

// Equal when the letters A-Z and a-z are taken as the same, the way names are matched.
bool same_ignoring_case(std::string_view a, std::string_view b);

// The folder part of a path: "." for a bare name, "/" for a name right under the root.
std::string folder_of(const std::string& path);

// The report message for a system error number: "Path not found", "Disk full", ...
std::string file_error_message(int error_number);
