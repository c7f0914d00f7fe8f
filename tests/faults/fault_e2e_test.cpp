// Faults as a careful user causes them, on the built programs: a file-size limit, a kill at
// any moment, names that are folders or FIFOs, a full disk, a folder that may not be
// written. Every output is then the old file or the complete new one, nothing else appears
// beside them, and the report names the file and the reason.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "picture_files.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, Bytes>;

const std::vector<std::string> outputs = {"map.g", "blocks.g", "blocks.t", "map.t", "pal.g"};
const std::set<std::string> scratch_files = {"gblocks.tmp", "gmap.tmp"};

// 64 distinct tiles: map.g (16384 bytes) is the largest file a conversion writes.
TestPicture small_picture() {
    std::vector<int> ids(64);
    for (int i = 0; i < 64; ++i) ids[size_t(i)] = i;
    return tiled_picture(8, 8, ids);
}

// The largest picture the map holds, with 511 distinct tiles.
TestPicture large_picture() {
    std::vector<int> ids(128 * 64);
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = int(i % 511);
    return tiled_picture(128, 64, ids);
}

// Outputs that no conversion gives: each holds its own name.
Files old_outputs() {
    Files files;
    for (const std::string& name : outputs) files[name] = Bytes(name.begin(), name.end());
    return files;
}

void put_files(const fs::path& dir, const Files& files) {
    for (const auto& [name, bytes] : files) write_bytes(dir / name, bytes);
}

std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// The five outputs of a complete conversion of the picture.
Files converted(const Bytes& picture) {
    TempDir dir;
    write_bytes(dir / "PIC.PCX", picture);
    const RunResult run = run_in(dir.path(), MOSAIKO_BIN, {"BATCH6PIC.PCX"});
    EXPECT_EQ(run.status, 0) << run.err;
    Files files;
    for (const std::string& name : outputs) files[name] = read_bytes(dir / name);
    return files;
}

// The hidden name that new contents have from the moment they are linked beside an old file
// to the rename over it: ".map.g.<process>-<attempt>". A kill can fall into that instant.
bool is_link_before_rename(const std::string& name) {
    for (const std::string& output : outputs) {
        const std::string prefix = "." + output + ".";
        if (!name.starts_with(prefix)) continue;
        const std::string suffix = name.substr(prefix.size());
        const size_t dash = suffix.find('-');
        return dash != std::string::npos && dash > 0 && dash + 1 < suffix.size() &&
               suffix.find_first_not_of("0123456789-") == std::string::npos;
    }
    return false;
}

// Each output is the old file or the new one, and the folder holds nothing but them, the
// picture and the scratch files.
void expect_old_or_new(const fs::path& dir, const Files& old_files, const Files& new_files) {
    for (const std::string& name : outputs) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::is_regular_file(dir / name));
        const Bytes now = read_bytes(dir / name);
        EXPECT_TRUE(now == old_files.at(name) || now == new_files.at(name))
            << now.size() << " bytes";
    }
    for (const std::string& name : names_in(dir)) {
        const bool known = name == "PIC.PCX" || scratch_files.count(name) ||
                           std::find(outputs.begin(), outputs.end(), name) != outputs.end() ||
                           is_link_before_rename(name);
        EXPECT_TRUE(known) << "stray file " << name;
    }
}

bool holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class Faults : public ::testing::Test {
protected:
    TempDir dir;
    const Bytes picture = pcx_file(small_picture(), false);
    const Files old_files = old_outputs();
    void SetUp() override {
        write_bytes(dir / "PIC.PCX", picture);
        put_files(dir.path(), old_files);
    }
};

// Over the limit, a write fails like a full disk: the report, status 2, the old file kept
// and no temporary file left, in a batch run and in a save while editing.
TEST_F(Faults, FileSizeLimitFailsTheConversionAndKeepsTheOldFiles) {
    const RunResult run =
        run_in(dir.path(), MOSAIKO_BIN, {"BATCH6PIC.PCX"}, {}, "", {.file_size_limit = 12000});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(holds(run.err, "\nDisk full in module MOSAIKO  at address write map.g\n"))
        << run.err;
    EXPECT_TRUE(holds(run.err, "mosaiko: map.g: File too large\n")) << run.err;
    EXPECT_EQ(read_bytes(dir / "map.g"), old_files.at("map.g"));
    expect_old_or_new(dir.path(), old_files, converted(picture));
}

TEST_F(Faults, FileSizeLimitFailsASaveWhileEditingAndKeepsTheOldFile) {
    write_text(dir / "keys", "4");  // save map.g
    const RunResult run = run_in(dir.path(), MOSAIKO_BIN, {"LOAD6PIC.PCX"},
                                 {{"MOSAIKO_KEYS", "keys"}}, "", {.file_size_limit = 12000});
    EXPECT_TRUE(holds(run.err, "map.g: File too large")) << run.err;
    EXPECT_EQ(read_bytes(dir / "map.g"), old_files.at("map.g"));
    fs::remove(dir / "keys");
    expect_old_or_new(dir.path(), old_files, old_files);
}

// The packer empties its output in place, so it says how much of it is right.
TEST(PackerFaults, FileSizeLimitReportsTheValidBytesOfTheOutput) {
    std::vector<int> values;
    for (int i = 0; i < 40000; ++i) values.push_back((i / (1 + i % 3)) % 16);
    TempDir whole, limited;
    for (const TempDir* dir : {&whole, &limited}) write_bytes(*dir / "in.g", words(values));
    ASSERT_EQ(run_in(whole.path(), NIBPACK_BIN, {}, {}, "in.g\nout.p\n").status, 0);
    const Bytes complete = read_bytes(whole / "out.p");
    ASSERT_GT(complete.size(), 4096u);
    // An older, longer output: none of it may follow the valid bytes.
    write_bytes(limited / "out.p", Bytes(8000, 0xEE));

    const RunResult run =
        run_in(limited.path(), NIBPACK_BIN, {}, {}, "in.g\nout.p\n", {.file_size_limit = 4096});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(holds(run.err, "\nDisk full in module NIBPACK  at address write out.p\n"))
        << run.err;
    EXPECT_TRUE(holds(run.err, "nibpack: out.p: File too large; its first 4096 bytes are valid\n"))
        << run.err;
    EXPECT_EQ(read_bytes(limited / "out.p"), Bytes(complete.begin(), complete.begin() + 4096));
}

// Starts a batch conversion in dir and kills it after delay.
void kill_conversion_after(const fs::path& dir, std::chrono::microseconds delay) {
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (chdir(dir.c_str()) != 0 || null < 0) _exit(127);
        dup2(null, 1);
        dup2(null, 2);
        execl(MOSAIKO_BIN, MOSAIKO_BIN, "BATCH6PIC.PCX", nullptr);
        _exit(127);
    }
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
}

// Killed at any of many moments spread over its run, a conversion of the largest picture
// leaves each output old or new and nothing else. The moments lie closer together towards
// the end, where the outputs are written.
TEST(KillFaults, KillAtManyMomentsLeavesEachOutputOldOrNew) {
    const Bytes picture = pcx_file(large_picture(), false);
    const Files old_files = old_outputs();
    TempDir dir;
    write_bytes(dir / "PIC.PCX", picture);
    const auto start = std::chrono::steady_clock::now();
    const Files new_files = converted(picture);
    const auto run_time = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    constexpr int moments = 50;
    for (int moment = 0; moment <= moments; ++moment) {
        SCOPED_TRACE(moment);
        put_files(dir.path(), old_files);
        const double before_end = 1.0 - double(moment) / moments;
        kill_conversion_after(
            dir.path(),
            std::chrono::microseconds(
                int64_t(double(run_time.count()) * (1.0 - before_end * before_end * before_end))));
        expect_old_or_new(dir.path(), old_files, new_files);
    }
}

// Names that are folders or FIFOs get the access error with their name, at once, and stay.
TEST(NameFaults, FoldersAndFifosWhereFilesBelong) {
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> make;
        std::string program;
        std::vector<std::string> args;
        std::vector<std::pair<std::string, std::string>> env;
        std::string answers;
        std::string report;
    };
    const Bytes picture = pcx_file(small_picture(), false);
    auto folder = [](const char* name) {
        return [name](const TempDir& dir) { fs::create_directory(dir / name); };
    };
    auto fifo = [](const char* name) {
        return [name](const TempDir& dir) {
            fs::remove(dir / name);
            mkfifo((dir / name).c_str(), 0644);
        };
    };
    for (const Case& c : std::vector<Case>{
             {"an output",
              folder("map.g"),
              MOSAIKO_BIN,
              {"BATCH6PIC.PCX"},
              {},
              "",
              "Path/File access error in module MOSAIKO  at address open map.g\n"
              "mosaiko: map.g: is a folder\n"},
             {"a scratch file",
              fifo("gblocks.tmp"),
              MOSAIKO_BIN,
              {"BATCH6PIC.PCX"},
              {},
              "",
              "mosaiko: gblocks.tmp: is not a regular file\n"},
             {"the picture",
              fifo("FIFO.PCX"),
              MOSAIKO_BIN,
              {"BATCH6FIFO.PCX"},
              {},
              "",
              "mosaiko: FIFO.PCX: is not a regular file\n"},
             {"the key script",
              folder("keys"),
              MOSAIKO_BIN,
              {"LOAD6PIC.PCX"},
              {{"MOSAIKO_KEYS", "keys"}},
              "",
              "mosaiko: keys: is a folder\n"},
             {"the list",
              folder("nibpack.ini"),
              NIBMULT_BIN,
              {},
              {},
              "",
              "Path/File access error in module NIBMULT  at address open nibpack.ini\n"},
             {"the list",
              fifo("nibpack.ini"),
              NIBMULT_BIN,
              {},
              {},
              "",
              "nibmult: nibpack.ini: is not a regular file\n"},
             {"the packer's input",
              fifo("in.g"),
              NIBPACK_BIN,
              {},
              {},
              "in.g\nout.p\n",
              "nibpack: in.g: is not a regular file\n"},
             {"an answer with a NUL byte",
              [](const TempDir&) {},
              NIBPACK_BIN,
              {},
              {},
              std::string("in.g\nout\0.p\n", 12),
              "Bad file name in module NIBPACK  at address open out\n"},
             {"a listed name with a NUL byte",
              [](const TempDir& dir) {
                  write_text(dir / "nibpack.ini", std::string("in.g,out\0.p\nend\n", 17));
              },
              NIBMULT_BIN,
              {},
              {},
              "",
              "Bad file name in module NIBMULT  at address open out\n"},
         }) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        write_bytes(dir / "PIC.PCX", picture);
        write_bytes(dir / "in.g", words({1, 1}));
        c.make(dir);
        const std::set<std::string> before = names_in(dir.path());
        const RunResult run = run_in(dir.path(), c.program, c.args, c.env, c.answers);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(holds(run.err, c.report)) << run.err;
        std::set<std::string> after = names_in(dir.path());
        for (const std::string& name : scratch_files) after.erase(name);
        for (const std::string& name : scratch_files)
            if (before.count(name)) after.insert(name);
        EXPECT_EQ(after, before);
    }
}

// A tiny tmpfs that fills up during the conversion (mounting needs root).
TEST_F(Faults, FullDiskKeepsTheOldFiles) {
    const fs::path small = dir / "small";
    fs::create_directory(small);
    if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=32k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    struct Unmount {
        fs::path at;
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{small};
    write_bytes(small / "PIC.PCX", picture);
    put_files(small, old_files);
    const RunResult run = run_in(small, MOSAIKO_BIN, {"BATCH6PIC.PCX"});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(holds(run.err, "\nDisk full in module MOSAIKO  at address ")) << run.err;
    EXPECT_TRUE(holds(run.err, ": No space left on device")) << run.err;
    expect_old_or_new(small, old_files, converted(picture));
}

// A folder that may not be written, as a user who may not write it (root may write anything,
// so root runs the program as nobody): the scratch files may be emptied in place, but no
// output can take its place, and each stays as it was.
TEST_F(Faults, ReadOnlyFolderKeepsTheOldFiles) {
    for (const std::string& name : scratch_files) write_bytes(dir / name, {});
    for (const std::string& name : scratch_files) chmod((dir / name).c_str(), 0666);
    const bool root = geteuid() == 0;
    chmod(dir.path().c_str(), root ? 0755 : 0555);
    const RunResult run =
        run_in(dir.path(), MOSAIKO_BIN, {"BATCH6PIC.PCX"}, {}, "", {.as_nobody = root});
    chmod(dir.path().c_str(), 0755);
    if (run.status == 126) GTEST_SKIP() << "cannot run as an unprivileged user";
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(holds(run.err, "\nPath/File access error in module MOSAIKO  at address open "))
        << run.err;
    for (const std::string& name : outputs) EXPECT_EQ(read_bytes(dir / name), old_files.at(name));
    expect_old_or_new(dir.path(), old_files, old_files);
}

}  // namespace
