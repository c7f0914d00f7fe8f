// BMP import, both menu choices. Input: a choice byte (bit 0 seeded, bit 1 reload "n"),
// the h and v offsets as two little-endian words, then the BMP file.
#include "editor/io/picture_import.h"
#include "fuzz_folder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const bool seeded = data[0] & 1;
    const std::string reload = data[0] & 2 ? "n" : "y";
    const int16_t h = int16_t(data[1] | data[2] << 8), v = int16_t(data[3] | data[4] << 8);
    write_file("PIC.BMP", data + 5, size - 5);
    std::vector<std::string> answers = {"PIC.BMP"};
    if (!seeded) answers.insert(answers.end(), {reload, std::to_string(h), std::to_string(v)});
    const PicturePath path =
        seeded
            ? PicturePath{.prompt = "BMP ", .own_format = PictureFormat::bmp, .seeded = true}
            : PicturePath{.prompt = "BMP ", .own_format = PictureFormat::bmp, .asks_window = true};
    run_fuzz_case(answers, [&](Workspace& ws, Devices& d) { import_picture(ws, d, path); });
    return 0;
}
