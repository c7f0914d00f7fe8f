// Headless runs of the built editor on a picture imported with LOAD6: undo and redo across
// the modes and the sub-editors, file commands that fail and return to the editor, and the
// rescue copy that a session with unsaved edits leaves behind.
#include <filesystem>
#include <string>

#include "editor_fixture.h"
#include "picture_files.h"

namespace fs = std::filesystem;

namespace {

// Edits in every mode and in the three sub-editors, each key one step or none: Map cell
// steps, a shift, a bank, a region saved and pasted, a picked tile put down; Palette
// components and black; Walk flags, a value and a shift; the sheet grabbed from the
// screen and painted, then cut into tiles by "P"; a new tile painted; a mask edited.
const std::string edits =
    "{Right}=={Down}-<A"
    "v{Right}b{Down}{Down}n"
    "g{Right}h"
    "a1{Right}23b"
    "w-t=f{Right}u>"
    "e1-{Down}jq"
    "s6={Right}{Right}-i{Down}Fq"
    "mP"
    "{Up}N={Right}h{Down}=q";

const std::string save_all = "459wh";

std::string repeat(const std::string& key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += key;
    return keys;
}

class NeverLoseWork : public testing::Test {
protected:
    NeverLoseWork() {
        std::vector<int> ids;
        for (int i = 0; i < 32 * 20; ++i) ids.push_back(i % 23);
        TestPicture picture = tiled_picture(32, 20, ids);
        for (uint8_t& pixel : picture.pixels) pixel &= 63;  // the editor's colours: no warning
        write_bytes(dir / "PIC.PCX", pcx_file(picture, true));
    }

    RunResult run(const std::string& keys, const std::string& screen = "") {
        write_text(dir / "keys.txt", keys);
        std::vector<std::pair<std::string, std::string>> env{{"MOSAIKO_KEYS", "keys.txt"}};
        if (!screen.empty()) env.emplace_back("MOSAIKO_SCREEN", screen);
        return run_in(dir.path(), MOSAIKO_BIN, {"LOAD6PIC.PCX"}, env);
    }
    // The working set and walk.g as the last run left them.
    std::vector<Bytes> saved_files() const {
        std::vector<Bytes> files;
        for (const char* name : {"map.g", "blocks.g", "pal.g", "walk.g"})
            files.push_back(read_bytes(dir / name));
        return files;
    }
    std::vector<fs::path> rescue_folders() const {
        std::vector<fs::path> folders;
        const fs::path root = dir / ".state/mosaiko/rescue";
        if (fs::exists(root))
            for (const auto& entry : fs::directory_iterator(root)) folders.push_back(entry.path());
        return folders;
    }

    TempDir dir;
};

TEST_F(NeverLoseWork, UndoingEveryEditGivesTheFilesOfBeforeAndRedoingThemOfAfter) {
    ASSERT_EQ(run(save_all).status, 0);
    const std::vector<Bytes> before = saved_files();
    ASSERT_EQ(run(edits + save_all).status, 0);
    const std::vector<Bytes> after = saved_files();
    for (size_t i = 0; i < after.size(); ++i) EXPECT_NE(after[i], before[i]) << i;

    // More undo keys than steps: the first edit is as far back as they go.
    const std::string undo_all = repeat("{Ctrl+Z}", 60);
    const RunResult undone = run(edits + undo_all + save_all);
    ASSERT_EQ(undone.status, 0) << undone.err;
    EXPECT_EQ(saved_files(), before);

    // The sheet is undone too: "P" cuts it into the same tiles as before the edits, at the
    // cell where the first edit was made.
    ASSERT_EQ(run("{Right}P" + save_all).status, 0);
    const std::vector<Bytes> cut_before = saved_files();
    ASSERT_EQ(run(edits + undo_all + "P" + save_all).status, 0);
    EXPECT_EQ(saved_files(), cut_before);

    const RunResult redone =
        run(edits + undo_all + repeat("{Ctrl+Y}", 30) + repeat("{Shift+Ctrl+Z}", 30) + save_all);
    ASSERT_EQ(redone.status, 0) << redone.err;
    EXPECT_EQ(saved_files(), after);
}

TEST_F(NeverLoseWork, EditAfterAnUndoDropsTheRedo) {
    ASSERT_EQ(run("4").status, 0);
    const Bytes imported = read_bytes(dir / "map.g");
    // Cell (1, 1) up twice, one undone; cell (2, 1) up; the redo finds nothing to redo.
    ASSERT_EQ(run("=={Ctrl+Z}{Right}={Ctrl+Y}{Ctrl+Y}4").status, 0);
    const Bytes map = read_bytes(dir / "map.g");
    EXPECT_EQ(word_at(map, 0), word_at(imported, 0) + 1);
    EXPECT_EQ(word_at(map, 2), word_at(imported, 2) + 1);
}

TEST_F(NeverLoseWork, AThousandAndOneStepsAreAllKept) {
    ASSERT_EQ(run("4").status, 0);
    const Bytes imported = read_bytes(dir / "map.g");
    ASSERT_EQ(run(repeat("=", 1001) + repeat("{Ctrl+Z}", 1001) + "4").status, 0);
    EXPECT_EQ(read_bytes(dir / "map.g"), imported);
}

TEST_F(NeverLoseWork, FailingSaveShowsItsMessageAndTheEditorGoesOn) {
    fs::create_directory(dir / "blocks.t");
    // The script ends while the message waits for its key.
    const RunResult shown = run("=7", "screen.png");
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.err.find("mosaiko: Path/File access error: blocks.t: is a folder\n"),
              std::string::npos)
        << shown.err;
    const ScreenShot screen = read_screen_png(dir / "screen.png");
    for (const auto& [row, text] : {std::pair{8, "Path/File access error"},
                                    {9, "blocks.t: is a folder"},
                                    {11, "Press a key"}}) {
        const Frame reference = rendered_text(row, 4, text, ui_text);
        for (int y = 8 * (row - 1); y < 8 * row; ++y)
            for (int x = 24; x < 24 + 8 * static_cast<int>(std::string(text).size()); ++x)
                ASSERT_EQ(screen.at(x, y), reference.pixels[y * 320 + x])
                    << "\"" << text << "\" at " << x << "," << y;
    }

    // A key puts back what the message covered; the next keys edit and save.
    ASSERT_EQ(run("4").status, 0);
    const Bytes imported = read_bytes(dir / "map.g");
    const RunResult dismissed = run("=7{Esc}", "after.png");
    ASSERT_EQ(dismissed.status, 0);
    const RunResult plain = run("=", "plain.png");
    ASSERT_EQ(plain.status, 0);
    EXPECT_EQ(read_screen_png(dir / "after.png").pixels, read_screen_png(dir / "plain.png").pixels);
    ASSERT_EQ(run("=7{Esc}{Right}=4x").status, 0);
    const Bytes map = read_bytes(dir / "map.g");
    EXPECT_EQ(word_at(map, 0), word_at(imported, 0) + 1);
    EXPECT_EQ(word_at(map, 2), word_at(imported, 2) + 1);
}

TEST_F(NeverLoseWork, SaveThatRunsOutOfRoomKeepsTheOldFileAndALaterSaveWorks) {
    ASSERT_EQ(run("459").status, 0);
    const Bytes old_map = read_bytes(dir / "map.g");
    const Bytes old_palette = read_bytes(dir / "pal.g");
    // Files of at most 8 KiB: map.g (16 KiB) cannot be written, pal.g (128 bytes) can. The
    // rescue copy cannot be written either, and says so without changing the status. The
    // working set is loaded (menu "3"): a picture import would write larger scratch files.
    write_text(dir / "keys.txt", "3\n=4{Esc}a1{Right}19x");
    const RunResult result = run_in(dir.path(), "/bin/sh",
                                    {"-c", "trap '' XFSZ; ulimit -f 16; exec \"$0\"", MOSAIKO_BIN},
                                    {{"MOSAIKO_KEYS", "keys.txt"}});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("mosaiko: Disk full: map.g: "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("mosaiko: cannot write the rescue copy"), std::string::npos)
        << result.err;
    EXPECT_EQ(read_bytes(dir / "map.g"), old_map);
    // Red (bits 3..5) of entries 0 and 1 one up.
    const Bytes palette = read_bytes(dir / "pal.g");
    ASSERT_EQ(palette.size(), 128u);
    for (int entry : {0, 1})
        EXPECT_EQ(word_at(palette, 2 * entry) >> 3 & 7,
                  ((word_at(old_palette, 2 * entry) >> 3) + 1) & 7)
            << entry;
}

TEST_F(NeverLoseWork, RescueCopyHoldsWhatTheSavesWouldHaveWritten) {
    const std::string walk_edits = "w-{Right}t=";
    const std::string map_edits = "{Right}={Down}A";
    const std::string palette_edits = "a2{Right}3";
    const std::string all = "m" + map_edits + palette_edits + walk_edits;
    ASSERT_EQ(run(all + save_all).status, 0);
    const std::vector<Bytes> saves = saved_files();
    for (const char* name : {"map.g", "blocks.g", "pal.g", "walk.g"}) fs::remove(dir / name);

    const RunResult ended = run(all + "x");
    ASSERT_EQ(ended.status, 0);
    const std::vector<fs::path> folders = rescue_folders();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(ended.err, "mosaiko: unsaved edits rescued in " + folders[0].string() + "\n");
    std::vector<Bytes> rescued;
    for (const char* name : {"map.g", "blocks.g", "pal.g", "walk.g"})
        rescued.push_back(read_bytes(folders[0] / name));
    EXPECT_EQ(rescued, saves);
    for (const char* name : {"map.g", "blocks.g", "pal.g", "walk.g"})
        EXPECT_FALSE(fs::exists(dir / name)) << name << " written into the working folder";

    // The end of the script rescues as "x" does, into a folder of its own.
    ASSERT_EQ(run(all).status, 0);
    EXPECT_EQ(rescue_folders().size(), 2u);
}

TEST_F(NeverLoseWork, NoRescueCopyWithoutUnsavedEdits) {
    for (const std::string keys :
         {"x", "{Right}{Down}pl{Right}asw{Right}x", "=={Ctrl+Z}{Ctrl+Z}x", "=4x", "w-hx"}) {
        const RunResult result = run(keys);
        EXPECT_EQ(result.status, 0) << keys;
        EXPECT_EQ(result.err, "") << keys;
        EXPECT_TRUE(rescue_folders().empty()) << keys;
    }
}

}  // namespace
