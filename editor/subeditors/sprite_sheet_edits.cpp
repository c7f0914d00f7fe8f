#include "sprite_sheet_edits.h"

#include <utility>

namespace {

// sheet[i] := sheet[i + offset] for i from first to last, in that order (up or down).
void copy_run(SheetValues& sheet, int first, int last, int offset) {
    const int step = first <= last ? 1 : -1;
    for (int i = first; i != last + step; i += step) sheet[i] = sheet[i + offset];
}

int quarter_index(int quarter, int row, int column) { return 256 * quarter + 16 * row + column; }

// Every row of quarter `into` moves one column left; its column 16 takes column 1 of the
// same row of quarter `neighbour`.
void shift_rows_left(SheetValues& sheet, int into, int neighbour) {
    for (int r = 0; r < 16; ++r) {
        const int row = quarter_index(into, r, 0);
        copy_run(sheet, row + 1, row + 15, 1);
        sheet[row + 16] = sheet[quarter_index(neighbour, r, 1)];
    }
}

// Every row of quarter `into` moves one column right; its column 1 takes column 16 of the
// same row of quarter `neighbour`.
void shift_rows_right(SheetValues& sheet, int into, int neighbour) {
    for (int r = 0; r < 16; ++r) {
        const int row = quarter_index(into, r, 0);
        copy_run(sheet, row + 16, row + 2, -1);
        sheet[row + 1] = sheet[quarter_index(neighbour, r, 16)];
    }
}

bool matches(const QuarterValues& quarter, int column, int row, Word value) {
    return quarter[16 * row + column] == value;
}

// Fills the run of `target` through column c0 of one row, rightwards then leftwards.
void fill_row_runs(QuarterValues& quarter, int c0, int row, Word target, Word value) {
    for (int c = c0; c <= 16 && matches(quarter, c, row, target); ++c)
        quarter[16 * row + c] = value;
    for (int c = c0 - 1; c >= 1 && matches(quarter, c, row, target); --c)
        quarter[16 * row + c] = value;
}

}  // namespace

void scroll_sheet_up(SheetValues& sheet) {
    copy_run(sheet, 1, 240, 16);
    copy_run(sheet, 257, 496, 16);
    copy_run(sheet, 241, 256, 272);  // quarter 0's last row takes quarter 2's first
    copy_run(sheet, 497, 512, 272);  // quarter 1's last row takes quarter 3's first
    copy_run(sheet, 513, 752, 16);
    copy_run(sheet, 769, 1008, 16);
}

void scroll_sheet_down(SheetValues& sheet) {
    copy_run(sheet, 768, 529, -16);
    copy_run(sheet, 1024, 785, -16);
    copy_run(sheet, 513, 528, -272);  // quarter 2's first row takes quarter 0's last
    copy_run(sheet, 769, 784, -272);  // quarter 3's first row takes quarter 1's last
    copy_run(sheet, 256, 17, -16);
    copy_run(sheet, 512, 273, -16);
}

void scroll_sheet_left(SheetValues& sheet) {
    shift_rows_left(sheet, 0, 1);
    shift_rows_left(sheet, 2, 3);
    copy_run(sheet, 257, 511, 1);
    copy_run(sheet, 769, 1023, 1);
}

void scroll_sheet_right(SheetValues& sheet) {
    shift_rows_right(sheet, 1, 0);
    shift_rows_right(sheet, 3, 2);
    copy_run(sheet, 256, 2, -1);
    copy_run(sheet, 768, 514, -1);
}

void mirror_quarter(QuarterValues& quarter) {
    for (int r = 0; r < 16; ++r)
        for (int c = 1; c <= 8; ++c) std::swap(quarter[16 * r + c], quarter[16 * r + 17 - c]);
}

void fill_column_connected(QuarterValues& quarter, int column, int row, Word value) {
    const Word target = quarter[16 * row + column];
    for (int r = row; r <= 15 && matches(quarter, column, r, target); ++r)
        fill_row_runs(quarter, column, r, target, value);
    for (int r = row - 1; r >= 0 && matches(quarter, column, r, target); --r)
        fill_row_runs(quarter, column, r, target, value);
}

void navigate_quarters(CellPos& cursor, Word& quarter) {
    // Bit 256 of the offset marks a right quarter, 512 and above a bottom one.
    if (cursor.row < 0) {
        cursor.row = 0;
        if (quarter >= 512) {
            quarter -= 512;
            cursor.row = 15;
        }
    }
    if (cursor.column < 1) {
        cursor.column = 1;
        if ((quarter & 256) != 0) {
            quarter -= 256;
            cursor.column = 16;
        }
    }
    if (cursor.row > 15) {
        cursor.row = 15;
        if (quarter < 512) {
            quarter += 512;
            cursor.row = 0;
        }
    }
    if (cursor.column > 16) {
        cursor.column = 16;
        if ((quarter & 256) == 0) {
            quarter += 256;
            cursor.column = 1;
        }
    }
}
