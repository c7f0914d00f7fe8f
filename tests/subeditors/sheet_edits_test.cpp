// The sheet scrolls, mirror, column-connected fill and quarter navigation, checked against
// coordinate rules written independently of the index arithmetic they test.
#include <gtest/gtest.h>

#include "editor/subeditors/sprite_sheet_edits.h"

namespace {

// Sheet pixel (sx, sy), both 0..31.
int index_of(int sx, int sy) {
    return 256 * (2 * (sy / 16) + sx / 16) + 16 * (sy % 16) + sx % 16 + 1;
}

SheetValues numbered_sheet() {
    SheetValues sheet{};
    for (int sy = 0; sy < 32; ++sy)
        for (int sx = 0; sx < 32; ++sx) sheet[index_of(sx, sy)] = static_cast<Word>(100 * sy + sx);
    return sheet;
}

// Where the pixel at (sx, sy) comes from after one scroll: (from_x, from_y).
using Source = std::pair<int, int> (*)(int sx, int sy);

void expect_scroll(void (*scroll)(SheetValues&), Source source) {
    const SheetValues old = numbered_sheet();
    SheetValues sheet = old;
    scroll(sheet);
    for (int sy = 0; sy < 32; ++sy) {
        for (int sx = 0; sx < 32; ++sx) {
            const auto [fx, fy] = source(sx, sy);
            ASSERT_EQ(sheet[index_of(sx, sy)], old[index_of(fx, fy)])
                << "pixel " << sx << "," << sy;
        }
    }
}

}  // namespace

TEST(SheetScroll, UpMovesRowsAcrossQuarterBordersAndDoublesTheBottomRow) {
    expect_scroll(scroll_sheet_up, [](int sx, int sy) {
        return std::pair{sx, sy < 31 ? sy + 1 : 31};
    });
}

TEST(SheetScroll, DownKeepsTheTopRow) {
    expect_scroll(scroll_sheet_down, [](int sx, int sy) {
        return std::pair{sx, sy > 0 ? sy - 1 : 0};
    });
}

TEST(SheetScroll, LeftShiftsRightQuartersAsFlatSequences) {
    expect_scroll(scroll_sheet_left, [](int sx, int sy) {
        if (sx < 31) return std::pair{sx + 1, sy};
        // Column 16 of a right quarter takes column 1 of the next row of the same quarter;
        // the quarter's last value stays.
        if (sy % 16 == 15) return std::pair{31, sy};
        return std::pair{16, sy + 1};
    });
}

TEST(SheetScroll, RightShiftsLeftQuartersAsFlatSequences) {
    expect_scroll(scroll_sheet_right, [](int sx, int sy) {
        if (sx > 0) return std::pair{sx - 1, sy};
        if (sy % 16 == 0) return std::pair{0, sy};
        return std::pair{15, sy - 1};
    });
}

TEST(SheetScroll, UpTwiceLeavesThreeCopiesOfTheBottomRow) {
    SheetValues sheet = numbered_sheet();
    scroll_sheet_up(sheet);
    scroll_sheet_up(sheet);
    for (int sx = 0; sx < 32; ++sx) {
        EXPECT_EQ(sheet[index_of(sx, 0)], 200 + sx);  // old rows 0 and 1 are gone
        for (int sy = 29; sy < 32; ++sy) EXPECT_EQ(sheet[index_of(sx, sy)], 3100 + sx);
    }
}

TEST(SheetMirror, SwapsColumnsInEveryRowOfTheQuarter) {
    QuarterValues quarter{};
    for (int i = 1; i <= 256; ++i) quarter[i] = static_cast<Word>(i);
    mirror_quarter(quarter);
    for (int r = 0; r < 16; ++r)
        for (int c = 1; c <= 16; ++c) EXPECT_EQ(quarter[16 * r + c], 16 * r + 17 - c);
}

class SheetFill : public testing::Test {
protected:
    // Two arms in columns 2 and 6, rows 0..5, joined by row 5; everything else 0.
    void SetUp() override {
        quarter = {};
        for (int r = 0; r <= 5; ++r) at(2, r) = at(6, r) = 3;
        for (int c = 2; c <= 6; ++c) at(c, 5) = 3;
    }
    Word& at(int column, int row) { return quarter[16 * row + column]; }
    QuarterValues quarter{};
};

TEST_F(SheetFill, ReachesOnlyRowsJoinedThroughTheCursorColumn) {
    for (int start_row : {0, 3}) {  // from the top of the left arm, and upward from its middle
        SetUp();
        fill_column_connected(quarter, 2, start_row, 9);
        for (int r = 0; r <= 5; ++r) EXPECT_EQ(at(2, r), 9) << "left arm row " << r;
        for (int c = 2; c <= 6; ++c) EXPECT_EQ(at(c, 5), 9) << "bottom column " << c;
        for (int r = 0; r <= 4; ++r) EXPECT_EQ(at(6, r), 3) << "right arm row " << r;
        EXPECT_EQ(at(1, 5), 0);
        EXPECT_EQ(at(7, 5), 0);
        EXPECT_EQ(at(2, 6), 0);
    }
}

TEST_F(SheetFill, RunsLeftwardFromTheCursorColumnToo) {
    fill_column_connected(quarter, 6, 0, 9);
    for (int c = 2; c <= 6; ++c) EXPECT_EQ(at(c, 5), 9);
    for (int r = 0; r <= 4; ++r) {
        EXPECT_EQ(at(6, r), 9);
        EXPECT_EQ(at(2, r), 3);
    }
}

TEST(QuarterNavigation, CrossesInnerBordersAndStopsAtTheSheetEdges) {
    struct Case {
        Word quarter, column, row;
        Word want_quarter, want_column, want_row;
    };
    const Case cases[] = {
        {0, 17, 5, 256, 1, 5},     // right from quarter 0 into quarter 1
        {256, 17, 5, 256, 16, 5},  // right edge
        {768, 3, -1, 256, 3, 15},  // up from quarter 3 into quarter 1
        {256, 3, -1, 256, 3, 0},   // top edge
        {256, 0, 4, 0, 16, 4},     // left from quarter 1 into quarter 0
        {0, 0, 4, 0, 1, 4},        // left edge
        {0, 3, 16, 512, 3, 0},     // down from quarter 0 into quarter 2
        {512, 3, 16, 512, 3, 15},  // bottom edge
        // Map-mode cursor values on entry: both axes can move in one go.
        {0, 20, 5, 256, 1, 5},
        {0, 31, 19, 768, 1, 0},
        {256, 0, 19, 512, 16, 0},
    };
    for (const Case& c : cases) {
        Word quarter = c.quarter;
        CellPos cursor{c.column, c.row};
        navigate_quarters(cursor, quarter);
        EXPECT_EQ(quarter, c.want_quarter) << c.quarter << " " << c.column << "," << c.row;
        EXPECT_EQ(cursor.column, c.want_column) << c.quarter << " " << c.column << "," << c.row;
        EXPECT_EQ(cursor.row, c.want_row) << c.quarter << " " << c.column << "," << c.row;
    }
}
