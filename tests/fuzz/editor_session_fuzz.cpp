// The editor in-process, as a person drives it: the real start-up and main loop inside
// run_program over the headless backend, next to a small picture and fuzzed working files.
// Input: a start byte (bit 0: the menu answer "3", the working set, else LOAD6 PIC.PCX),
// eight little-endian word lengths, the working files in the order of `working_files`,
// then one byte per key (see `keys`), at most `max_keys` of them.
#include <fcntl.h>

#include "editor/startup/startup.h"
#include "fuzz_folder.h"
#include "picture_files.h"
#include "platform/headless_backend.h"
#include "platform/program.h"
#include "platform/screen.h"

namespace {

constexpr const char* working_files[] = {"blocks.g",    "map.g", "pal.g",  "walk.g",
                                         "mosaiko.tmp", "pal.l", "spr.g1", "mask.g1"};
constexpr size_t max_keys = 300;
constexpr uint8_t exit_byte = 255;  // "x": rare, since the script's end ends the session too

KeyPress press(std::string code, bool shift = false) { return {std::move(code), shift}; }

// Every key a mode, a sub-editor or the slot prompt acts on, the arrows twice for moving
// about, Shift with each arrow, and {Pause}. make_seeds.py spells its keys by this order.
const std::vector<ScriptStep> keys = [] {
    std::vector<ScriptStep> all;
    for (char c : std::string_view("0123456789opmlasw*-=<>|\\PNeARcghvbBn_dtfFuHjZziqk"))
        all.push_back(press(std::string(1, c)));
    // Enter, Esc, Ctrl+Z (undo), Ctrl+Y (redo)
    for (const char* c : {"\r", "\x1b", "\x1a", "\x19"}) all.push_back(press(c));
    for (const std::string& arrow : {key::up, key::down, key::left, key::right}) {
        all.push_back(press(arrow));
        all.push_back(press(arrow));
        all.push_back(press(arrow, true));
    }
    all.push_back(std::nullopt);
    return all;
}();

FileBytes small_picture() {
    std::vector<int> ids(24);
    for (int i = 0; i < 24; ++i) ids[i] = i % 7;
    return pcx_file(tiled_picture(6, 4, ids), true);
}

std::vector<ScriptStep> key_script(InputParts& input, bool menu) {
    std::vector<ScriptStep> script;
    if (menu) script = {press("3"), press("\r")};
    for (size_t i = 0; i < max_keys && input.left() > 0; ++i) {
        const uint8_t byte = input.byte();
        script.push_back(byte == exit_byte ? press("x") : keys[byte % keys.size()]);
    }
    return script;
}

// More than 255 distinct 2 x 2 blocks is the map export's one expected failure.
bool expected(const Failure& failure) {
    return failure.message == "Illegal function call" && failure.place.starts_with("map_export.");
}

// Standard error goes nowhere while the expected failure's report is printed.
class QuietReport {
public:
    ~QuietReport() { restore(); }
    void silence() {
        if (saved_ >= 0) return;
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        close(null);
    }
    void restore() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }

private:
    int saved_ = -1;
};

void run_session(std::vector<ScriptStep> script, const std::optional<Keyword>& keyword) {
    HeadlessBackend backend(std::move(script), "");
    Screen screen(backend);
    auto ws = std::make_unique<Workspace>();
    Channels files;
    std::optional<Failure> failure;
    QuietReport quiet;
    const int status = run_program(
        "MOSAIKO", screen, files,
        [&] {
            try {
                start_interactive(*ws, keyword, screen, files, OutputPaths{});
            } catch (const Failure& f) {
                failure = f;
                if (expected(f)) quiet.silence();
                throw;
            }
        },
        [&] { screen.finish(); });
    quiet.restore();
    if (status == 0 || (status == 2 && failure && expected(*failure))) return;
    std::fprintf(stderr, "session ended with status %d: %s at %s\n", status,
                 failure ? failure->message.c_str() : "(see the report above)",
                 failure ? failure->place.c_str() : "");
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_folder();
    // A rescue copy of unsaved edits goes into the scratch folder too.
    setenv("XDG_STATE_HOME", (std::filesystem::current_path() / "state").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FileBytes picture = small_picture();
    InputParts input(data, size);
    const bool menu = input.byte() & 1;
    size_t lengths[std::size(working_files)];
    for (size_t& length : lengths) length = input.word();
    clear_scratch_folder();
    write_file("PIC.PCX", picture);
    for (size_t i = 0; i < std::size(working_files); ++i)
        write_file(working_files[i], input.take(lengths[i]));
    const std::optional<Keyword> keyword = menu ? std::nullopt : read_keyword("LOAD6 PIC.PCX");
    run_session(key_script(input, menu), keyword);
    return 0;
}
