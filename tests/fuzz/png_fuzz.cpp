// PNG import through the PCX keyword path, then the tile save. Input: the PNG file.
#include "editor/io/picture_import.h"
#include "editor/io/working_files.h"
#include "fuzz_folder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_file("PIC.PNG", data, size);
    run_fuzz_case({}, [&](Workspace& ws, Devices& d) {
        ws.PictureFileName = "PIC.PNG";
        import_picture(ws, d, {.own_format = PictureFormat::pcx});
        save_tiles(ws, d.files);
    });
    return 0;
}
