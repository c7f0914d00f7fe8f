/*
 * Turns the command-tail keyword or the menu answer into an ImportPath, fills the workspace
 * through import_picture or load_working_set, and then hands over. start_batch follows the keyword
 * import with the batch saves and never touches the display. start_interactive first sets up the
 * display and the UI colours, then imports, shows the imported colours and enters the main loop.
 */
#include "startup.h"

#include "editor/io/picture_import.h"
#include "editor/io/working_files.h"
#include "hand_over.h"
#include "platform/command_tail.h"
#include "platform/console.h"
#include "platform/screen.h"

namespace {

struct KeywordForm {
    std::string_view text;
    ImportPath path;
    Word batch_mode;
};

// Matched with starts_with in this order; no entry is a prefix of another, so the order never
// decides a match. A batch_mode of 0 marks the LOAD keywords as interactive.
constexpr KeywordForm keyword_forms[] = {
    {"BATCH5", ImportPath::pcx_seeded, 5},
    {"BATCH6", ImportPath::pcx_fresh, 6},
    {"LOAD5", ImportPath::pcx_seeded, 0},
    {"LOAD6", ImportPath::pcx_fresh, 0},
};

// Printed one line each; the leading numbers are the answers that menu_choice knows.
constexpr std::string_view import_menu[] = {
    "1. map+blocks+pal",
    "2. BMP file",
    "3. default junk",
    "4. load BMP file and use blocks.g",
    "5. load PCX file and use blocks.g",
    "6. PCX file",
};

struct UiColourValue {
    int entry, red, green, blue;
};

// Each row gives entry, red, green and blue, with components between 0 and 63.
constexpr UiColourValue ui_colour_values[] = {
    {ui_background, 0, 0, 0},    {ui_mask_set, 30, 30, 30}, {ui_text, 60, 60, 60},
    {ui_walk_solid, 63, 0, 0},   {ui_walk_bit4, 0, 0, 63},  {ui_walk_bit5, 0, 63, 0},
    {ui_walk_bits45, 63, 0, 63},
};

}  // namespace

std::optional<Keyword> read_keyword(const std::string& tail) {
    const std::string capitals = upper_cased(tail);
    for (const KeywordForm& form : keyword_forms) {
        // The match is only on the start, so "batch6 level.pcx" gives the name "level.pcx", and
        // "BATCH6X" gives the name "X".
        if (!capitals.starts_with(form.text)) continue;
        // A blank after the keyword would otherwise become part of the name.
        size_t start = tail.find_first_not_of(' ', form.text.size());
        // A keyword alone, or one followed only by blanks, gives an empty name; trailing blanks
        // stay in the name.
        std::string name = start == std::string::npos ? "" : tail.substr(start);
        return Keyword{form.path, form.batch_mode, name};
    }
    return std::nullopt;
}

ImportPath menu_choice(std::string_view answer) {
    if (answer == "1") return ImportPath::working_set_asked;
    if (answer == "3") return ImportPath::working_set;
    if (answer == "4") return ImportPath::bmp_seeded;
    if (answer == "5") return ImportPath::pcx_seeded;
    if (answer == "6") return ImportPath::pcx_fresh;
    // An empty or unknown answer falls through here, the same as "2".
    return ImportPath::bmp_fresh;
}

void set_ui_colours(Screen& screen) {
    // set_dac is given the components as blue, green, red, the same order that show_colours uses.
    for (const UiColourValue& c : ui_colour_values) screen.set_dac(c.entry, c.blue, c.green, c.red);
}

ImportPath ask_import_menu(Console& console) {
    for (std::string_view line : import_menu) console.print_text(line, true);
    return menu_choice(console.input_text());
}

namespace {

// The picture a menu choice imports: its prompt, the format it expects, and what it asks.
PicturePath menu_picture(ImportPath path) {
    switch (path) {
        case ImportPath::bmp_seeded:
            return {.prompt = "BMP ", .own_format = PictureFormat::bmp, .seeded = true};
        case ImportPath::pcx_seeded:
            return {.prompt = "PCX ", .own_format = PictureFormat::pcx, .seeded = true};
        case ImportPath::pcx_fresh:
            return {.prompt = "PCX ", .own_format = PictureFormat::pcx};
        default:
            // bmp_fresh, and any other path that reaches here, is the only one that asks for a
            // window.
            return {.prompt = "BMP ", .own_format = PictureFormat::bmp, .asks_window = true};
    }
}

}  // namespace

DisplayColours run_import(ImportPath path, Workspace& ws, Devices& devices, Warnings warnings) {
    // Both working-set paths load instead of importing, and only choice "1" is the asking one;
    // neither one reaches menu_picture.
    if (path == ImportPath::working_set_asked || path == ImportPath::working_set)
        return load_working_set(ws, devices, path == ImportPath::working_set_asked);
    PicturePath picture = menu_picture(path);
    // The warnings come from the command line, not from the path.
    picture.warnings = warnings;
    return import_picture(ws, devices, picture).shown;
}

namespace {

ImportedPicture run_keyword_import(const Keyword& keyword, Workspace& ws, Devices& devices,
                                   Warnings warnings) {
    ws.PictureFileName = keyword.file_name;
    // own_format is PCX for all four keywords, and seeded is true only for BATCH5 and LOAD5; no
    // prompt is set, since PictureFileName already holds the name.
    return import_picture(ws, devices,
                          {.own_format = PictureFormat::pcx,
                           .seeded = keyword.path == ImportPath::pcx_seeded,
                           .warnings = warnings});
}

void show_colours(Screen& screen, const DisplayColours& colours) {
    // One entry per colour from entry 0, so n colours fill entries 0..n-1 and leave the UI entries
    // from set_ui_colours alone as long as n stays under 200.
    for (int i = 0; i < int(colours.size()); ++i)
        screen.set_dac(i, colours[i].blue, colours[i].green, colours[i].red);
}

}  // namespace

ImportedPicture start_batch(Workspace& ws, const Keyword& keyword, Devices& devices,
                            Warnings warnings) {
    // Set before the import and the saves, so both already see 5 or 6.
    ws.BatchMode = keyword.batch_mode;
    const ImportedPicture imported = run_keyword_import(keyword, ws, devices, warnings);
    // Reached only when the import returns; a refusal ends the run before any output is saved.
    hand_over_batch(ws, devices.files, devices.paths);
    return imported;
}

void start_interactive(Workspace& ws, const std::optional<Keyword>& keyword, Screen& screen,
                       Channels& files, const OutputPaths& paths, const std::string& preview,
                       Warnings warnings) {
    Devices devices{screen, files, paths};
    // The display is set up before any set_dac call and before the import, which can prompt on the
    // screen through devices.
    screen.init_display();
    set_ui_colours(screen);
    // Only the shown colours are kept from a keyword import; the menu's run_import returns nothing
    // else.
    show_colours(screen, keyword ? run_keyword_import(*keyword, ws, devices, warnings).shown
                                 : run_import(ask_import_menu(screen), ws, devices, warnings));
    hand_over(ws, files, paths, screen, preview);
}
