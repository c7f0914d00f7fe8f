// mosaiko: the tile and map editor. A batch keyword converts a picture without any display;
// otherwise the editor runs in a window or headless (see README).
#include <memory>

#include "batch_summary.h"
#include "batch_watch.h"
#include "editor/io/game_include.h"
#include "editor/io/map_preview.h"
#include "editor/io/output_paths.h"
#include "editor/model/workspace.h"
#include "hand_over.h"
#include "platform/backend.h"
#include "platform/channels.h"
#include "platform/command_tail.h"
#include "platform/failure.h"
#include "platform/options.h"
#include "platform/output_folder.h"
#include "platform/program.h"
#include "platform/screen.h"
#include "platform/terminal_console.h"
#include "startup.h"

namespace {

// The help text that read_options and usage_error are given, so -h and the --watch check below
// both show it.
constexpr ProgramUsage usage{"mosaiko",
                             R"(Usage: mosaiko [OPTION]... [KEYWORD FILE]
Edit the tiles, map and palette of a console game's graphics, or convert a picture
(8-bit BMP, PCX, indexed PNG) into them.

Keywords (after the options, in either case; FILE is shown as typed):
  BATCH6 FILE     convert FILE from an empty tile bank into map.g, blocks.g, blocks.t,
                  map.t and pal.g without any display, then end
  BATCH5 FILE     the same, starting from the tiles of blocks.g
  LOAD6 FILE      import FILE from an empty tile bank and edit it
  LOAD5 FILE      the same, starting from the tiles of blocks.g
  (no keyword)    the import menu

Options:
  -h, --help      show this help and end
      --version   show the version and end
  -v, --verbose   after a batch conversion, say what each output file holds and
                  the block rows R of map.t
  -q, --quiet     print errors only: no warnings and no -v summary (a refused
                  picture's reason and error reports still print)
      --strict    refuse a picture that would be imported with a warning (exit
                  status 1, no file written)
      --preview FILE.png
                  after a batch conversion, or at "x" while editing, write the map
                  rebuilt from the tiles and the palette as an indexed PNG; the name
                  is used exactly as typed
      --format bin|c|asm
                  what a batch conversion also writes for a game's build: bin nothing
                  (the default), c NAME.h with blocks.t, map.t and pal.g as C arrays,
                  asm NAME.inc with them as .db/.dw lines
      --name NAME the NAME of --format c or asm, made a C identifier (default: the
                  picture's name without its folder and extension)
  -o, --output-dir DIR
                  write every file of the run into DIR (made if missing) and read the
                  working set from there; FILE is still read from where it is named;
                  a bare --preview name goes into DIR too
      --watch     with BATCH5 or BATCH6: convert, then convert again whenever the
                  picture (or, for BATCH5, blocks.g) changes, printing one line per
                  conversion ("12:03:41 level.png: 183 tiles, ok" or "...: refused");
                  Ctrl+C ends it with status 0

Environment: MOSAIKO_VIDEO (window or headless), MOSAIKO_KEYS (the key script of a
headless run), MOSAIKO_SCREEN (a PNG of the last screen). Exit status: 0 normal end,
1 picture refused, 2 error report or unknown option. See mosaiko(1) and mosaiko(5).
)",
                             true};

// What the user asked to have after a conversion: the game include, the map preview, the
// summary.
void report_conversion(const Workspace& ws, const ImportedPicture& imported,
                       const ProgramOptions& options, Channels& files, const OutputPaths& paths,
                       Console& console) {
    // The include is built from the files just exported, read back with the same batch_block_rows
    // as the batch export, so it repeats what the run wrote; the name comes from --name, or from
    // the picture name when --name is absent.
    if (options.format != ExportFormat::bin)
        write_game_include(files, paths, options.format,
                           include_name(options.name, ws.PictureFileName),
                           read_exported_files(files, paths, batch_block_rows));
    // paths.named puts a bare name into the output folder, as the help text says of -o.
    if (!options.preview.empty()) write_map_preview(ws, files, paths.named(options.preview));
    // -q overrides -v, so a quiet run prints no summary even when -v is given.
    if (options.verbose && !options.quiet) print_batch_summary(ws, imported, files, paths, console);
}

}  // namespace

int main(int argc, char** argv) {
    ProgramOptions options;
    // A status here means the options settled the run on their own (help, version or an unknown
    // option), and the program ends with it.
    if (std::optional<int> status = read_options(argc, argv, usage, options)) return *status;
    // read_keyword upper-cases only a copy of this tail for matching, so FILE keeps the case it
    // was typed in.
    const std::string tail = typed_tail(argc, argv, options.first_argument);
    // Used by the single batch run and by the interactive run; --watch gives each of its
    // conversions a fresh workspace and leaves this one unused.
    auto ws = std::make_unique<Workspace>();
    const OutputPaths paths{options.output_dir};
    TerminalConsole terminal;
    const std::optional<Keyword> keyword = read_keyword(tail);
    // --strict makes a warning a refusal, which -q does not silence.
    const Warnings warnings = options.strict  ? Warnings::refuse
                              : options.quiet ? Warnings::silent
                                              : Warnings::note;

    // LOAD5 and LOAD6 are keywords too, but their batch_mode of 0 sends them to the editor.
    const bool batch = keyword && keyword->batch_mode != 0;
    // Checked before any conversion, so a misplaced --watch writes nothing and ends with the usage
    // error.
    if (options.watch && !batch) return usage_error(usage, "--watch needs BATCH5 or BATCH6");
    if (batch) {
        // Each conversion with channels of its own, so that one that failed leaves nothing
        // open for the next.
        const Conversion convert = [&](Workspace& fresh, Console& console) {
            Channels conversion_files;
            Devices devices{console, conversion_files, paths};
            // run_program turns the body's outcome into the returned status (0, 1 refused, 2 error
            // report), which is what lets a watch continue after one bad picture.
            return run_program("MOSAIKO", console, conversion_files, [&] {
                // Made before the import, because start_batch writes its outputs into this folder.
                create_output_folder(paths.folder);
                // The import's result is kept only for the report, where the -v summary needs it.
                const ImportedPicture imported = start_batch(fresh, *keyword, devices, warnings);
                report_conversion(fresh, imported, options, conversion_files, paths, console);
            });
        };
        // Each conversion in the watch gets its own console, one whose interactive() is false.
        if (options.watch) return watch_batch(*keyword, paths, convert);
        // A single conversion runs on ws with the plain terminal console.
        return convert(*ws, terminal);
    }

    // In the interactive run, one set of channels serves the whole session.
    Channels files;
    std::unique_ptr<Backend> backend;
    // The folder and the backend are made under the terminal console, so a failure to make either
    // is reported as text before any screen exists, and the nonzero status ends the program.
    if (int status = run_program("MOSAIKO", terminal, files, [&] {
            create_output_folder(paths.folder);
            backend = make_backend();
        }))
        return status;
    // Reached only when run_program returned 0, so backend has been set.
    Screen screen(*backend);
    files.set_durable(true);  // a person's edits must survive a power loss right after a save
    return run_program(
        "MOSAIKO", screen, files,
        [&] {
            // An empty --preview stays empty, which start_interactive takes as no preview;
            // otherwise the name is placed the same way as in a batch run.
            start_interactive(*ws, keyword, screen, files, paths,
                              options.preview.empty() ? "" : paths.named(options.preview),
                              warnings);
        },
        [&] { screen.finish(); });
}
