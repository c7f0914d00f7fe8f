// Start-up: the keywords of the command tail, the screen set-up and the import menu.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/io/devices.h"
#include "editor/io/display_colours.h"
#include "editor/io/picture_import.h"
#include "editor/model/workspace.h"

class Screen;

// The import paths of the menu and the keywords.
enum class ImportPath {
    working_set_asked,  // "1"
    working_set,        // "3"
    bmp_seeded,         // "4"
    pcx_seeded,         // "5", BATCH5, LOAD5
    pcx_fresh,          // "6", BATCH6, LOAD6
    bmp_fresh,          // "2" and every other answer
};

// A keyword at the start of the command tail and the picture name behind it.
struct Keyword {
    ImportPath path;
    Word batch_mode;  // 5 or 6 for the batch keywords, else 0
    std::string file_name;
};

// "BATCH5", "BATCH6", "LOAD5", "LOAD6" in that order, in either case, in the typed tail;
// blanks before the name are skipped and the name keeps the case it was typed in.
std::optional<Keyword> read_keyword(const std::string& tail);
// The menu answer compared whole with "1", "3", "4", "5", "6"; anything else is the BMP import.
ImportPath menu_choice(std::string_view answer);
// Programs display entries 200..206 in entry order.
void set_ui_colours(Screen& screen);
// Prints the six-line import menu and reads the answer.
ImportPath ask_import_menu(Console& console);
// Runs one import path; it fills the bank, the map, the palette and TileCount and returns
// what display entries 0..63 should show, or ends the program on a refusal (with
// Warnings::refuse, on a picture's warning too).
DisplayColours run_import(ImportPath path, Workspace& ws, Devices& devices,
                          Warnings warnings = Warnings::note);

// A batch run: the keyword's import, then the saves and exports; never touches the display.
// Returns what the import made of the picture when the outputs are written (a refusal ends
// the program).
ImportedPicture start_batch(Workspace& ws, const Keyword& keyword, Devices& devices,
                            Warnings warnings = Warnings::note);
// An interactive run: display set-up, the keyword's import or the menu's, the imported
// colours on the display, then the main loop; preview names the map preview to write when
// the editing ends normally ("" for none). The working set, the scratch files and every
// output lie where paths says.
[[noreturn]] void start_interactive(Workspace& ws, const std::optional<Keyword>& keyword,
                                    Screen& screen, Channels& files, const OutputPaths& paths,
                                    const std::string& preview = "",
                                    Warnings warnings = Warnings::note);
