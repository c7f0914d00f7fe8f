// spr.g, sheet form (2048 bytes): words SpriteSheet(1..1024); quarter q at 512q, its row r
//   at 512q + 32r, column c (1..16) at 512q + 32r + 2(c - 1).
// spr.g, quarter form (512 bytes): words SpriteCell(1..256), the layout of quarter 0.
// spr.t (128 bytes): plane p (bit 2^p of each value) at 32p; row r at 32p + 2r as two
//   bytes, columns 9..16 then columns 1..8, the left column in bit 7. Read as a
//   little-endian word, column 1 is bit 15 and column 16 bit 0.
// gbablk32.t (512 bytes): tile t (0..15) at 32t covers sheet rows 8(t div 4).. and
//   columns 8(t mod 4)..; its row y is 4 bytes at 32t + 4y, byte b holding columns 2b
//   (low nibble) and 2b + 1 (high nibble).
#include "sprite_files.h"

#include <cstdint>
#include <vector>

#include "output_paths.h"
#include "slot_file.h"

namespace {

// The sheet value of pixel (sx, sy) of the 32 x 32 sprite, both 0..31.
Word sheet_pixel(const SheetValues& sheet, int sx, int sy) {
    const int quarter = 2 * (sy / 16) + sx / 16;
    return sheet[256 * quarter + 16 * (sy % 16) + sx % 16 + 1];
}

template <size_t N>
std::vector<uint8_t> word_bytes(const std::array<Word, N>& values) {
    std::vector<uint8_t> bytes;
    bytes.reserve(2 * (N - 1));
    for (size_t i = 1; i < N; ++i) append_word(bytes, values[i]);
    return bytes;
}

// Eight columns of one quarter row as one plane byte, the first column in bit 7.
uint8_t plane_byte(const QuarterValues& quarter, int row, int first_column, int plane) {
    uint8_t byte = 0;
    for (int c = first_column; c < first_column + 8; ++c)
        byte = static_cast<uint8_t>(byte << 1 | ((quarter[16 * row + c] >> plane) & 1));
    return byte;
}

std::vector<uint8_t> planar_bytes(const QuarterValues& quarter) {
    std::vector<uint8_t> bytes;
    for (int plane = 0; plane < 4; ++plane) {
        for (int row = 0; row < 16; ++row) {
            bytes.push_back(plane_byte(quarter, row, 9, plane));
            bytes.push_back(plane_byte(quarter, row, 1, plane));
        }
    }
    return bytes;
}

std::vector<uint8_t> packed_bytes(const SheetValues& sheet) {
    std::vector<uint8_t> bytes;
    for (int tile = 0; tile < 16; ++tile) {
        const int top = 8 * (tile / 4), left = 8 * (tile % 4);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; x += 2) {
                const int low = sheet_pixel(sheet, left + x, top + y) & 15;
                const int high = sheet_pixel(sheet, left + x + 1, top + y) & 15;
                bytes.push_back(static_cast<uint8_t>(high << 4 | low));
            }
        }
    }
    return bytes;
}

}  // namespace

void load_sheet(Channels& files, const OutputPaths& paths, char slot, SheetValues& sheet) {
    const std::vector<Word> words =
        read_slot_words(files, paths.slot_path(OutputFile::spr_g, slot), 1024);
    for (int i = 1; i <= 1024; ++i) sheet[i] = words[i - 1];
}

void save_sheet(Channels& files, const OutputPaths& paths, char slot, const SheetValues& sheet) {
    write_over_start(files, paths.slot_path(OutputFile::spr_g, slot), word_bytes(sheet));
}

void save_quarter(Channels& files, const OutputPaths& paths, char slot,
                  const QuarterValues& quarter) {
    write_over_start(files, paths.slot_path(OutputFile::spr_g, slot), word_bytes(quarter));
}

void export_quarter_planar(Channels& files, const OutputPaths& paths, char slot,
                           const QuarterValues& quarter) {
    write_over_start(files, paths.slot_path(OutputFile::spr_t, slot), planar_bytes(quarter));
}

void export_sheet_packed(Channels& files, const OutputPaths& paths, char slot,
                         const SheetValues& sheet) {
    write_over_start(files, paths.slot_path(OutputFile::gbablk32_t, slot), packed_bytes(sheet));
}
