// The palette line: pal.l loaded into each bank and saved from it. Input: pal.l.
#include "editor/io/colour_word.h"
#include "editor/io/palette_line.h"
#include "fuzz_folder.h"

namespace {

bool components_in_range(const Workspace& ws) {
    for (const auto& colour : ws.Palette)
        for (int c = component::red; c <= component::blue; ++c)
            if (colour[c] < 0 || colour[c] > 7) return false;
    return true;
}

// Bank `bank` holds the 9 colour bits of the file's words; the other entries keep theirs.
void check_loaded(const Workspace& ws, const Workspace& before, int bank, const FileBytes& line) {
    for (int entry = 0; entry < 256; ++entry) {
        if (entry / 16 != bank) {
            require(ws.Palette[entry] == before.Palette[entry], "other banks untouched");
        } else {
            require(colour_word(ws, entry) == (word_at(line, 2 * (entry % 16)) & 0x1FF),
                    "each entry holds the colour bits of its word");
        }
    }
}

// The bank's 16 colour words over the start of pal.l, the old tail kept.
void check_saved(const Workspace& ws, int bank, const FileBytes& before) {
    FileBytes expected;
    for (int k = 0; k < 16; ++k) append_word(expected, colour_word(ws, 16 * bank + k));
    require(read_file("pal.l") == written_over(expected, before),
            "the line over the start, the old tail kept");
}

void load_and_save_each_bank(Workspace& ws, Channels& files, const OutputPaths& paths,
                             const FileBytes& line) {
    for (int entry = 0; entry < 256; ++entry) ws.Palette[entry] = {0, 7, 0, 7};
    for (int bank = 0; bank < 4; ++bank) {
        const auto before = std::make_unique<Workspace>(ws);
        const FileBytes file = read_file("pal.l");
        load_palette_line(ws, files, paths, bank);
        require(components_in_range(ws), "components stay 0..7");
        check_loaded(ws, *before, bank, line);
        save_palette_line(ws, files, paths, bank);
        check_saved(ws, bank, file);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FileBytes line(data, data + size);
    write_file("pal.l", line);
    run_fuzz_case({}, [&](Workspace& ws, Devices& d) {
        load_and_save_each_bank(ws, d.files, d.paths, line);
    });
    return 0;
}
