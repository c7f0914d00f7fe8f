/*
 * Finishes an import either by saving and exporting the map, tiles and palette in one batch, or by
 * drawing the panel and starting the interactive loop.
 */
#include "hand_over.h"

#include "io/map_export.h"
#include "io/tile_export.h"
#include "io/working_files.h"
#include "main_loop.h"
#include "view.h"
#include "workspace.h"

void hand_over_batch(Workspace& ws, Channels& files) {
    save_map(ws, files);
    save_tiles(ws, files);
    export_tiles(ws, files);
    export_map(ws, files, 32);
    save_palette(ws, files);
}

void hand_over(Workspace& ws, Channels& files, Screen& screen, const std::string& preview) {
    draw_panel(ws, screen);
    // All three cursors start from their default values when the main loop takes over.
    ws.MapCursor = {};
    ws.PaletteCursor = {};
    ws.SpriteCursor = {};
    run_main_loop(ws, screen, files, preview);
}
