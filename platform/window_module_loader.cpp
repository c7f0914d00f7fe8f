#include "window_module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The folder of the running program, from the kernel rather than argv[0], which may be a bare
// name found on PATH or a symbolic link.
fs::path program_folder() {
    std::array<char, 4096> path{};
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) return {};
    return fs::path(std::string(path.data(), size_t(length))).parent_path();
}

// Where the module may be: beside the program, then the installed place relative to it.
std::array<fs::path, 2> module_places() {
    const fs::path folder = program_folder();
    return {folder / window_module_file,
            (folder / MOSAIKO_MODULE_DIR / window_module_file).lexically_normal()};
}

}  // namespace

const WindowModule* load_window_module(std::string* error) {
    const auto places = module_places();
    for (const fs::path& place : places) {
        if (!fs::exists(place)) continue;
        void* library = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            *error = ::dlerror();
            return nullptr;
        }
        const auto entry =
            reinterpret_cast<const WindowModule* (*)()>(::dlsym(library, window_module_entry));
        const WindowModule* module = entry ? entry() : nullptr;
        if (module && module->version == window_module_version) return module;
        *error = place.string() + " is from another version of mosaiko";
        ::dlclose(library);
        return nullptr;
    }
    *error = std::string(window_module_file) + " is missing (looked in " +
             places[0].parent_path().string() + " and " + places[1].parent_path().string() + ")";
    return nullptr;
}
