#include "hand_over.h"

#include "io/map_export.h"
#include "io/tile_export.h"
#include "io/working_files.h"
#include "main_loop.h"
#include "platform/failure.h"
#include "view.h"
#include "workspace.h"

void hand_over(Workspace& ws, Devices& devices) {
    if (ws.BatchMode != 0) {
        save_map(ws, devices.files);
        save_tiles(ws, devices.files);
        export_tiles(ws, devices.files);
        export_map(ws, devices.files, 32);
        save_palette(ws, devices.files);
        end_program();
    }
    Screen& screen = *devices.screen;
    draw_panel(ws, screen);
    ws.MapCursor = {};
    ws.PaletteCursor = {};
    ws.SpriteCursor = {};
    run_main_loop(ws, screen, devices.files);
}
