// PCX import, both variants. Input: a choice byte (bit 0 seeded, with bank tiles from the
// previous run's blocks.g when bit 1 is set), then the PCX file.
#include <filesystem>

#include "editor/io/picture_import.h"
#include "editor/io/working_files.h"
#include "fuzz_folder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool seeded = data[0] & 1;
    if (!(data[0] & 2)) std::filesystem::remove("blocks.g");
    write_file("PIC.PCX", data + 1, size - 1);
    run_fuzz_case({}, [&](Workspace& ws, Devices& d) {
        ws.PictureFileName = "PIC.PCX";
        import_picture(ws, d, {.own_format = PictureFormat::pcx, .seeded = seeded});
        save_tiles(ws, d.files, d.paths);
    });
    return 0;
}
