// The legend each sub-editor prints over rows 11..22 of the panel's legend, compared with
// the text layer's own rendering of the labels.
#include <gtest/gtest.h>

#include <array>

#include "editor/subeditors/mask_editor.h"
#include "editor/subeditors/sprite_editor.h"
#include "editor/subeditors/tile_painter.h"
#include "editor/view/view.h"
#include "editor_fixture.h"

namespace {

using Labels = std::array<std::string, 12>;

class SubLegend : public EditorTest {
protected:
    // Rows 11..22 at text column 33 hold the labels, pixel for pixel.
    void expect_labels(const Labels& labels) {
        ScriptedBackend unused;
        Screen reference(unused);
        reference.init_display();
        reference.set_text_colour(ui_text);
        for (int i = 0; i < 12; ++i) {
            reference.locate(11 + i, 33);
            reference.print_text(labels[i], false);
        }
        for (int y = 80; y < 176; ++y)
            for (int x = 256; x < 256 + 8 * 7; ++x)
                ASSERT_EQ(pixel(x, y), reference.read_pixel(x, y))
                    << "text row " << y / 8 + 1 << " \"" << labels[y / 8 - 10] << "\" at " << x
                    << "," << y;
    }
};

}  // namespace

TEST_F(SubLegend, EachSubEditorPrintsItsLabels) {
    struct Case {
        const char* name;
        Word mode;
        void (*enter)(EditorContext&);
        Labels labels;
    };
    const Case cases[] = {
        {"sprite-sheet editor",
         sprites_mode,
         [](EditorContext& c) { sprite_editor(c, true); },
         {"z sav32", "g get  ", "h put  ", "- decr ", "= incr ", "a pal  ", "q quit ", "s save ",
          "6 savet", "0opl   ", "fj line", "i fliph"}},
        {"tile painter",
         map_mode,
         tile_painter,
         {"       ", "g get  ", "h put  ", "- decr ", "= incr ", "a pal  ", "q quit ", "       ",
          "Hputall", "       ", "       ", "       "}},
        {"mask editor",
         walk_mode,
         mask_editor,
         {"       ", "- reset", "       ", " line  ", "f reset", "j set  ", "q quit ", "s save ",
          "       ", "       ", "       ", "       "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ws.EditorMode = c.mode;
        draw_panel(ws, screen);  // as the main loop left it: the panel's legend and text colour
        press({"1", ""});        // a slot where one is asked for, then one empty pass
        EXPECT_FALSE(run([&] { c.enter(context); }));
        backend.keys.clear();
        expect_labels(c.labels);
    }
}
