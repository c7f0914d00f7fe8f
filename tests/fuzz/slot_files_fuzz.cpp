// The slot files: spr.g loaded as a sheet and saved in both forms, the two exports written
// over older files, mask.g loaded and saved. Input: a byte choosing the slot key, a
// little-endian word, the length of spr.g, then spr.g and mask.g. The old spr.t and
// gbablk32.t hold the bytes of spr.g.
#include "editor/io/mask_file.h"
#include "editor/io/sprite_files.h"
#include "editor/subeditors/pick_slot.h"
#include "fuzz_folder.h"

namespace {

struct SlotNames {
    std::string sheet, planar, packed, mask;
};

SlotNames slot_names(char slot) {
    const std::string key(1, slot);
    return {"spr.g" + key, "spr.t" + key, "gbablk32.t" + key, "mask.g" + key};
}

// A save wrote `written` bytes over the start of the file and kept the old bytes beyond.
void check_in_place(const std::string& name, size_t written, const FileBytes& before) {
    const FileBytes after = read_file(name.c_str());
    require(after.size() >= written, "a save writes all its bytes");
    const FileBytes head(after.begin(), after.begin() + written);
    require(after == written_over(head, before), "a save keeps the bytes beyond it");
}

// The first `count` words of words_from (missing ones 0) saved over the start of the file.
void check_words_saved(const std::string& name, const FileBytes& words_from, size_t count,
                       const FileBytes& before) {
    FileBytes head;
    for (size_t i = 0; i < count; ++i) append_word(head, word_at(words_from, 2 * i));
    require(read_file(name.c_str()) == written_over(head, before), "the words over the start");
}

void sprite_files(Channels& files, const OutputPaths& paths, char slot, const SlotNames& names,
                  const FileBytes& sheet_file) {
    SheetValues sheet;
    sheet.fill(-1);
    load_sheet(files, paths, slot, sheet);
    for (size_t i = 1; i <= 1024; ++i)
        require(sheet[i] == word_at(sheet_file, 2 * (i - 1)), "the sheet holds the file's words");
    save_sheet(files, paths, slot, sheet);
    check_words_saved(names.sheet, sheet_file, 1024, sheet_file);

    // The second quarter saved as the quarter form over the sheet form.
    const FileBytes full = read_file(names.sheet.c_str());
    QuarterValues quarter{};
    std::copy(sheet.begin() + 257, sheet.begin() + 513, quarter.begin() + 1);
    save_quarter(files, paths, slot, quarter);
    const FileBytes second(full.begin() + 512, full.begin() + 1024);
    check_words_saved(names.sheet, second, 256, full);

    const FileBytes old_planar = read_file(names.planar.c_str());
    export_quarter_planar(files, paths, slot, quarter);
    check_in_place(names.planar, 128, old_planar);
    const FileBytes old_packed = read_file(names.packed.c_str());
    export_sheet_packed(files, paths, slot, sheet);
    check_in_place(names.packed, 512, old_packed);
}

void mask_file(Channels& files, const OutputPaths& paths, char slot, const SlotNames& names,
               const FileBytes& mask) {
    QuarterValues grid;
    grid.fill(-1);
    load_mask(files, paths, slot, grid);
    for (int r = 0; r < 16; ++r)
        for (int c = 1; c <= 16; ++c)
            require(grid[16 * r + c] == ((word_at(mask, 2 * r) >> (c - 1)) & 1),
                    "each grid cell is its bit");
    save_mask(files, paths, slot, grid);
    check_words_saved(names.mask, mask, 16, mask);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputParts input(data, size);
    const char slot = slot_keys[input.byte() % slot_keys.size()];
    const FileBytes sheet_file = input.take(input.word());
    const FileBytes mask = input.take(input.left());
    const SlotNames names = slot_names(slot);
    clear_scratch_folder();
    write_file(names.sheet.c_str(), sheet_file);
    write_file(names.planar.c_str(), sheet_file);
    write_file(names.packed.c_str(), sheet_file);
    write_file(names.mask.c_str(), mask);
    run_fuzz_case({}, [&](Workspace&, Devices& d) {
        sprite_files(d.files, d.paths, slot, names, sheet_file);
        mask_file(d.files, d.paths, slot, names, mask);
    });
    return 0;
}
