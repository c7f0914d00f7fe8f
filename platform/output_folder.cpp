#include "output_folder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "failure.h"
#include "file_name.h"

void create_output_folder(const std::string& folder) {
    if (folder.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error && std::filesystem::is_directory(folder, error)) return;
    // A file in the way shows as EEXIST, ENOTDIR or no error at all: the name may not be
    // used as a folder, which is an access error rather than a missing path.
    int error_number = error ? error.value() : ENOTDIR;
    if (error_number == EEXIST) error_number = ENOTDIR;
    fail(error_number == ENOTDIR ? "Path/File access error" : file_error_message(error_number),
         "create folder " + folder, folder + ": " + std::strerror(error_number));
}
