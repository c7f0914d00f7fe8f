/*
 * Ends every import path: a batch run writes map.g, blocks.g, blocks.t, map.t and pal.g in that
 * order, while an interactive run draws the panel, zeroes the map, palette and sprite cursors and
 * enters the main loop.
 */
#include "hand_over.h"

#include "editor/io/map_export.h"
#include "editor/io/tile_export.h"
#include "editor/io/working_files.h"
#include "editor/model/workspace.h"
#include "editor/modes/main_loop.h"
#include "editor/view/view.h"

void hand_over_batch(const Workspace& ws, Channels& files, const OutputPaths& paths) {
    save_map(ws, files, paths);
    save_tiles(ws, files, paths);
    export_tiles(ws, files, paths);
    export_map(ws, files, paths, batch_block_rows);
    save_palette(ws, files, paths);
}

void hand_over(Workspace& ws, Channels& files, const OutputPaths& paths, Screen& screen,
               const std::string& preview) {
    draw_panel(ws, screen);
    ws.MapCursor = {};
    ws.PaletteCursor = {};
    ws.SpriteCursor = {};
    run_main_loop(ws, screen, files, paths, preview);
}
