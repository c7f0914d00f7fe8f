#include "picture_refusal.h"

#include <string>

#include "editor/model/workspace.h"
#include "picture.h"
#include "platform/console.h"
#include "platform/error_line.h"
#include "platform/failure.h"

namespace {

std::string picture_line(std::string_view file_name, std::string_view text) {
    return "mosaiko: " + std::string(file_name) + ": " + std::string(text);
}

std::string refused_title(const std::string& file_name) {
    return "mosaiko - " + (file_name.empty() ? "" : file_name + " - ") + "refused";
}

}  // namespace

void note_picture(std::string_view file_name, std::string_view text) {
    print_error_line(picture_line(file_name, text));
}

void warn_picture(const Workspace& ws, Devices& devices, Warnings warnings, std::string_view text) {
    if (warnings == Warnings::refuse) refuse_picture(ws, devices, {"oops", std::string(text)});
    if (warnings == Warnings::note) note_picture(ws.PictureFileName, text);
}

void refuse_picture(const Workspace& ws, Devices& devices, const PictureRefusal& refusal) {
    Console& console = devices.console;
    console.print_text(refusal.screen_line, true);
    const std::string reason = picture_line(ws.PictureFileName, refusal.reason);
    print_error_line(reason);
    if (ws.BatchMode == 0 && console.interactive()) {
        // A person watches the window: the screen line alone does not say what is wrong.
        console.show_report(reason);
        console.set_title(refused_title(ws.PictureFileName));
        try {
            console.wait_any_key();
        } catch (const ProgramEnd&) {
            // The window was closed: that ends the wait, and the refusal keeps its status.
        }
    }
    end_program(1);
}
