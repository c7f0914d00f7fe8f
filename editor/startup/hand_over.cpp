#include "hand_over.h"

#include "editor/io/map_export.h"
#include "editor/io/tile_export.h"
#include "editor/io/working_files.h"
#include "editor/model/workspace.h"
#include "editor/modes/main_loop.h"
#include "editor/view/view.h"

void hand_over_batch(Workspace& ws, Channels& files) {
    save_map(ws, files);
    save_tiles(ws, files);
    export_tiles(ws, files);
    export_map(ws, files, 32);
    save_palette(ws, files);
}

void hand_over(Workspace& ws, Channels& files, Screen& screen, const std::string& preview) {
    draw_panel(ws, screen);
    ws.MapCursor = {};
    ws.PaletteCursor = {};
    ws.SpriteCursor = {};
    run_main_loop(ws, screen, files, preview);
}
