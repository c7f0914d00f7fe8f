#include "picture_refusal.h"

#include <string>

#include "editor/model/workspace.h"
#include "picture.h"
#include "platform/console.h"
#include "platform/error_line.h"
#include "platform/failure.h"

void note_picture(std::string_view file_name, std::string_view text) {
    print_error_line("mosaiko: " + std::string(file_name) + ": " + std::string(text));
}

void refuse_picture(const Workspace& ws, Devices& devices, const PictureRefusal& refusal) {
    devices.console.print_text(refusal.screen_line, true);
    note_picture(ws.PictureFileName, refusal.reason);
    if (ws.BatchMode == 0 && devices.console.interactive()) {
        try {
            devices.console.wait_any_key();
        } catch (const ProgramEnd&) {
            // The window was closed: that ends the wait, and the refusal keeps its status.
        }
    }
    end_program(1);
}
