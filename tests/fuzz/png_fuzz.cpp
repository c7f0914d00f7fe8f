// PNG import through the PCX keyword path, then the tile save. Input: a flag byte, then the
// PNG file. With bit 0 of the flag set, every whole chunk gets its right CRC before the
// import, so that mutations reach the chunks' contents instead of stopping at the CRC check.
#include <vector>

#include "editor/io/picture_import.h"
#include "editor/io/working_files.h"
#include "fuzz_folder.h"

namespace {

uint32_t crc32_of(const uint8_t* bytes, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? 0xEDB88320u : 0);
    }
    return ~crc;
}

uint32_t big_endian(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

// After the 8-byte signature: length, type, data, CRC, one chunk after another.
void set_chunk_crcs(std::vector<uint8_t>& png) {
    for (size_t at = 8; at + 12 <= png.size();) {
        const size_t length = big_endian(&png[at]);
        if (length > png.size() - at - 12) return;
        const uint32_t crc = crc32_of(&png[at + 4], length + 4);
        for (int k = 0; k < 4; ++k) png[at + 8 + length + size_t(k)] = uint8_t(crc >> (24 - 8 * k));
        at += 12 + length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::vector<uint8_t> png(data + 1, data + size);
    if (data[0] & 1) set_chunk_crcs(png);
    write_file("PIC.PNG", png.data(), png.size());
    run_fuzz_case({}, [&](Workspace& ws, Devices& d) {
        ws.PictureFileName = "PIC.PNG";
        import_picture(ws, d, {.own_format = PictureFormat::pcx});
        save_tiles(ws, d.files, d.paths);
    });
    return 0;
}
