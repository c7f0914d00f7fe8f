#include "platform/channels.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

std::string failure_message(const std::function<void()>& action) {
    try {
        action();
    } catch (const Failure& failure) {
        return failure.message;
    }
    return "no failure";
}

std::string failure_detail(const std::function<void()>& action) {
    try {
        action();
    } catch (const Failure& failure) {
        return failure.message + ": " + failure.detail;
    }
    return "no failure";
}

Bytes counting(size_t length) {
    Bytes bytes(length);
    for (size_t i = 0; i < length; ++i) bytes[i] = uint8_t(i + 1);
    return bytes;
}

class ChannelsTest : public ::testing::Test {
protected:
    TempDir dir;
    Channels files;
    std::string at(const std::string& name) const { return (dir / name).string(); }
};

TEST_F(ChannelsTest, MissingFileIsCreatedEmpty) {
    files.open_file(at("new.bin"), 1);
    EXPECT_TRUE(fs::exists(dir / "new.bin"));
    EXPECT_EQ(files.file_length(1), 0);
    EXPECT_FALSE(files.at_end(1));
    EXPECT_EQ(files.read_byte(1), 0);
    EXPECT_TRUE(files.at_end(1));
}

// A missing file, also one in a missing folder, is not created; an existing one opens as
// open_file opens it, matched ignoring case; a folder or an empty name still fails.
TEST_F(ChannelsTest, OpenExistingCreatesNothing) {
    EXPECT_FALSE(files.open_existing(at("new.bin"), 1));
    EXPECT_FALSE(files.open_existing(at("nodir/new.bin"), 1));
    EXPECT_FALSE(fs::exists(dir / "new.bin"));
    write_bytes(dir / "Pic.Pcx", {7, 8});
    ASSERT_TRUE(files.open_existing(at("PIC.PCX"), 1));  // the channel was left free
    EXPECT_EQ(files.read_byte(1, 2), 8);
    fs::create_directory(dir / "folder");
    EXPECT_EQ(failure_message([&] { files.open_existing(at("folder"), 2); }),
              "Path/File access error");
    EXPECT_EQ(failure_message([&] { files.open_existing("", 2); }), "Bad file name");
}

TEST_F(ChannelsTest, WritesOverwriteInPlaceAndNeverShorten) {
    Bytes old = counting(1024);
    write_bytes(dir / "f.bin", old);
    files.open_file(at("f.bin"), 2);
    EXPECT_EQ(files.file_length(2), 1024);
    for (int i = 0; i < 512; ++i) files.write_byte(2, 0xEE);
    files.close_file(2);
    Bytes now = read_bytes(dir / "f.bin");
    ASSERT_EQ(now.size(), 1024u);
    EXPECT_EQ(Bytes(now.begin(), now.begin() + 512), Bytes(512, 0xEE));
    EXPECT_EQ(Bytes(now.begin() + 512, now.end()), Bytes(old.begin() + 512, old.end()));
}

TEST_F(ChannelsTest, ShortReadGivesZerosSetsFlagAndMovesOnlyOverBytesRead) {
    write_bytes(dir / "five.bin", {0x01, 0x02, 0x03, 0x84, 0x05});
    files.open_file(at("five.bin"), 1);
    EXPECT_EQ(files.read_word(1), 0x0201);
    EXPECT_FALSE(files.at_end(1));
    EXPECT_EQ(files.read_word(1), int16_t(0x8403));  // signed
    EXPECT_FALSE(files.at_end(1));                   // exactly the last complete word
    EXPECT_EQ(files.read_word(1), 5);                // one byte left, high byte 0
    EXPECT_TRUE(files.at_end(1));
    EXPECT_EQ(files.read_byte(1), 0);  // the position stopped behind the fifth byte
    EXPECT_TRUE(files.at_end(1));
    EXPECT_EQ(files.read_byte(1, 5), 5);
    EXPECT_FALSE(files.at_end(1));  // a complete read clears the flag
    EXPECT_EQ(files.read_long(1, 2), int32_t(0x05840302));
    EXPECT_EQ(files.read_long(1, 4), 0x0584);
    EXPECT_TRUE(files.at_end(1));
    EXPECT_EQ(files.read_long(1, 1000), 0);
    files.write_byte(1, 1, 9);  // any write clears the flag
    EXPECT_FALSE(files.at_end(1));
    EXPECT_EQ(files.file_length(1), 5);
}

TEST_F(ChannelsTest, PositionedWritesLengthenAndReadsSeeThemBeforeClose) {
    files.open_file(at("w.bin"), 3);
    files.write_word(3, 0x12345);  // low 16 bits
    files.write_word(3, 7, -2);    // past the end: the gap reads as zeros
    EXPECT_EQ(files.file_length(3), 8);
    files.write_byte(3, 255);
    EXPECT_EQ(files.file_length(3), 9);
    EXPECT_EQ(files.read_word(3, 1), 0x2345);
    EXPECT_EQ(files.read_word(3), 0);
    EXPECT_EQ(files.read_word(3), 0);
    EXPECT_EQ(files.read_word(3), -2);
    EXPECT_EQ(files.read_byte(3), 255);
    files.close_file(3);
    EXPECT_EQ(read_bytes(dir / "w.bin"), (Bytes{0x45, 0x23, 0, 0, 0, 0, 0xFE, 0xFF, 0xFF}));
}

TEST_F(ChannelsTest, SameFileOnTwoChannelsIsShared) {
    files.open_file(at("s.bin"), 1);
    files.open_file(at("s.bin"), 2);
    files.write_word(1, 0x0A0B);
    EXPECT_EQ(files.read_word(2), 0x0A0B);
    EXPECT_EQ(files.file_length(2), 2);
    files.close_file(1);
    files.write_byte(2, 3, 7);
    files.close_file(2);
    EXPECT_EQ(read_bytes(dir / "s.bin"), (Bytes{0x0B, 0x0A, 7}));
}

TEST_F(ChannelsTest, BlockReadsAndWritesActAsThatManySingleByteCalls) {
    write_bytes(dir / "b.bin", {1, 2, 3, 4, 5});
    files.open_file(at("b.bin"), 1);
    Bytes three(3, 0xEE);
    EXPECT_EQ(files.read_bytes(1, three), 3u);
    EXPECT_EQ(three, (Bytes{1, 2, 3}));
    EXPECT_FALSE(files.at_end(1));  // exactly up to the last byte is a complete read
    Bytes four(4, 0xEE);
    EXPECT_EQ(files.read_bytes(1, four), 2u);
    EXPECT_EQ(four, (Bytes{4, 5, 0, 0}));
    EXPECT_TRUE(files.at_end(1));
    EXPECT_EQ(files.read_bytes(1, {}), 0u);  // no bytes asked: the flag stays
    EXPECT_TRUE(files.at_end(1));
    files.write_bytes(1, Bytes{6, 7});  // the position stopped behind the fifth byte
    EXPECT_FALSE(files.at_end(1));
    EXPECT_EQ(files.file_length(1), 7);
    files.close_file(1);
    EXPECT_EQ(read_bytes(dir / "b.bin"), (Bytes{1, 2, 3, 4, 5, 6, 7}));
}

// The file as the interface promises it: one byte array shared by the channels, and per
// channel a position and an end flag.
struct ModelFile {
    Bytes bytes;
    int64_t position[3] = {};
    bool at_end[3] = {};

    Bytes read(int channel, size_t count) {
        int64_t& at = position[channel];
        size_t taken = size_t(std::clamp<int64_t>(int64_t(bytes.size()) - at, 0, int64_t(count)));
        Bytes out(count, 0);
        if (taken > 0) std::copy_n(bytes.begin() + at, taken, out.begin());
        at += int64_t(taken);
        if (count > 0) at_end[channel] = taken < count;
        return out;
    }
    void write(int channel, const Bytes& data) {
        int64_t& at = position[channel];
        if (data.empty()) return;
        if (size_t(at) + data.size() > bytes.size()) bytes.resize(size_t(at) + data.size());
        std::copy(data.begin(), data.end(), bytes.begin() + at);
        at += int64_t(data.size());
        at_end[channel] = false;
    }
};

// Random single and block calls on two channels of one file several MiB long, so that
// blocks are read, overwritten whole, dropped and read back, and writes leave gaps; the file
// opened as it is, or emptied (its old bytes then stay on disk until the close).
class RandomCallsTest : public ChannelsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RandomCallsTest, LargeFileFollowsTheModel) {
    const bool emptied = GetParam();
    std::mt19937 random(12);
    ModelFile model;
    model.bytes.resize(3 << 20);
    for (uint8_t& b : model.bytes) b = uint8_t(random());
    write_bytes(dir / "big.bin", model.bytes);
    if (emptied) {
        files.open_emptied(at("big.bin"), 1);
        model.bytes.clear();
    } else {
        files.open_file(at("big.bin"), 1);
    }
    files.open_file(at("big.bin"), 2);
    auto below = [&](int64_t limit) { return int64_t(random() % uint64_t(limit)); };
    auto random_bytes = [&](size_t count) {
        Bytes data(count);
        for (uint8_t& b : data) b = uint8_t(random());
        return data;
    };
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE(step);
        const int channel = 1 + int(random() % 2);
        const int m = channel - 1;
        const int64_t length = int64_t(model.bytes.size());
        const int64_t size_step = below(3) == 0 ? 65536 : below(200000);
        switch (random() % 7) {
            case 0: {  // move to a random place, often a block start, by a positioned read
                int64_t place = below(length + 70000);
                if (random() % 2) place -= place % 65536;
                model.position[m] = place;
                const Bytes expected = model.read(m, 1);
                ASSERT_EQ(files.read_byte(channel, int32_t(place + 1)), expected[0]);
                break;
            }
            case 1: {
                const Bytes expected = model.read(m, 2);
                ASSERT_EQ(uint16_t(files.read_word(channel)), expected[0] | expected[1] << 8);
                break;
            }
            case 2: {
                const int64_t before = model.position[m];
                const Bytes expected = model.read(m, size_t(size_step));
                Bytes got(size_t(size_step), 0xEE);
                const size_t count = files.read_bytes(channel, got);
                ASSERT_EQ(got, expected);
                ASSERT_EQ(int64_t(count), model.position[m] - before);
                break;
            }
            case 3: {
                const Bytes data = random_bytes(size_t(size_step));
                model.write(m, data);
                files.write_bytes(channel, data);
                break;
            }
            case 4: {
                const int value = int(random() % 256);
                model.write(m, {uint8_t(value)});
                files.write_byte(channel, value);
                break;
            }
            case 5: {  // a word written past the end leaves a gap of zeros
                const int64_t place = below(length + 300000);
                const int value = int(random());
                model.position[m] = place;
                model.write(m, {uint8_t(value), uint8_t(value >> 8)});
                files.write_word(channel, int32_t(place + 1), value);
                break;
            }
            case 6: {
                const Bytes expected = model.read(m, 4);
                ASSERT_EQ(uint32_t(files.read_long(channel)),
                          uint32_t(expected[0] | expected[1] << 8 | expected[2] << 16 |
                                   uint32_t(expected[3]) << 24));
                break;
            }
        }
        ASSERT_EQ(files.at_end(channel), model.at_end[m]);
        ASSERT_EQ(files.file_length(channel), int32_t(model.bytes.size()));
    }
    files.close_file(1);
    files.close_file(2);
    EXPECT_TRUE(read_bytes(dir / "big.bin") == model.bytes);
}

INSTANTIATE_TEST_SUITE_P(OpenedOrEmptied, RandomCallsTest, ::testing::Bool());

TEST_F(ChannelsTest, FailuresCarryTheirMessages) {
    write_bytes(dir / "there.bin", {1});
    files.open_file(at("open.bin"), 1);
    struct Case {
        std::function<void()> action;
        const char* message;
    };
    for (const Case& c : std::vector<Case>{
             {[&] { files.read_byte(1, 0); }, "Bad record number"},
             {[&] { files.write_word(1, -5, 1); }, "Bad record number"},
             {[&] { files.write_byte(1, 256); }, "Illegal function call"},
             {[&] { files.write_byte(1, 1, -1); }, "Illegal function call"},
             {[&] { files.read_byte(0); }, "Bad file number"},
             {[&] { files.read_byte(4); }, "Bad file number"},
             {[&] { files.at_end(2); }, "Bad file number"},
             {[&] { files.close_file(3); }, "Bad file number"},
             {[&] { files.open_file(at("x.bin"), 4); }, "Bad file number"},
             {[&] { files.open_file(at("x.bin"), 1); }, "File already open"},
             {[&] { files.open_replacement(at("x.bin"), 1); }, "File already open"},
             {[&] { files.open_replacement(at("open.bin"), 2); }, "File already open"},
             {[&] { files.open_file("", 2); }, "Bad file name"},
             {[&] { files.delete_file(""); }, "Bad file name"},
             {[&] { files.delete_file(at("missing.bin")); }, "File not found"},
             {[&] { files.delete_file(at("OPEN.BIN")); }, "File already open"},
             {[&] { files.delete_file(at("nodir/x.bin")); }, "Path not found"},
             {[&] { files.open_file(at("nodir/x.bin"), 2); }, "Path not found"},
             {[&] { files.open_file(at("there.bin/x"), 2); }, "Path not found"},
             {[&] { files.open_replacement(at("nodir/x.bin"), 2); }, "Path not found"},
             {[&] { files.open_file(dir.path().string(), 2); }, "Path/File access error"},
             {[&] { files.open_replacement(dir.path().string(), 2); }, "Path/File access error"},
         }) {
        EXPECT_EQ(failure_message(c.action), c.message);
    }
    EXPECT_TRUE(fs::exists(dir / "there.bin"));
    files.delete_file(at("THERE.BIN"));
    EXPECT_FALSE(fs::exists(dir / "there.bin"));
}

// System errors too name the call that failed, not one shared helper.
TEST_F(ChannelsTest, FailureNamesTheOperationTheFileAndTheReason) {
    const std::string missing = at("nodir/x.bin");
    struct Case {
        std::function<void()> action;
        std::string message, place, detail;
    };
    for (const Case& c : std::vector<Case>{
             {[&] { files.read_byte(1); }, "Bad file number", "channel 1", "channel 1 is not open"},
             {[&] { files.open_file(missing, 1); }, "Path not found", "open " + missing,
              missing + ": No such file or directory"},
             {[&] { files.delete_file(missing); }, "Path not found", "delete " + missing,
              missing + ": No such file or directory"},
             {[&] { files.open_file(std::string("a\0b", 3), 1); }, "Bad file name", "open a",
              "a: the file name holds a NUL byte"},
             {[&] {
                  files.open_file(at("v.bin"), 2);
                  files.write_byte(2, 300);
              },
              "Illegal function call", "write " + at("v.bin"),
              at("v.bin") + ": the value 300 does not fit in a byte"},
         }) {
        try {
            c.action();
            ADD_FAILURE() << "no failure for " << c.place;
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.message, c.message);
            EXPECT_EQ(failure.place, c.place);
            EXPECT_EQ(failure.detail, c.detail);
        }
        files.abandon_all();
    }
    EXPECT_FALSE(fs::exists(dir / "a"));
}

TEST_F(ChannelsTest, NamesMatchIgnoringCaseComponentByComponent) {
    fs::create_directories(dir / "Pics" / "Old");
    write_bytes(dir / "Pics" / "Old" / "pic.pcx", {7});
    std::string root = dir.path().string();
    struct Case {
        std::string name, resolved;
    };
    for (const Case& c : std::vector<Case>{
             {root + "/PICS/OLD/PIC.PCX", root + "/Pics/Old/pic.pcx"},
             {root + "/Pics/Old/pic.pcx", root + "/Pics/Old/pic.pcx"},
             {root + "/pics//old/./Pic.Pcx", root + "/Pics/Old/./pic.pcx"},
             {root + "/PICS/NEW.BIN", root + "/Pics/NEW.BIN"},
             {root + "/NONE/SUB/X", root + "/NONE/SUB/X"},
         }) {
        EXPECT_EQ(resolve_file_name(c.name), c.resolved) << c.name;
    }
    EXPECT_FALSE(files.open_existing(root + "/PICS/OLD/OTHER.PCX", 3));
    EXPECT_FALSE(fs::exists(dir / "Pics" / "Old" / "OTHER.PCX"));
    files.open_file(root + "/PICS/OLD/PIC.PCX", 1);
    EXPECT_EQ(files.read_byte(1), 7);
    files.open_file(root + "/PICS/NEW.BIN", 2);
    files.close_all();
    EXPECT_TRUE(fs::exists(dir / "Pics" / "NEW.BIN"));
    EXPECT_EQ(fs::directory_iterator(dir / "Pics" / "Old")->path().filename(), "pic.pcx");
}

// The same file is emptied, whichever of its names is given: links, permissions and inode
// stay, and bytes written afterwards reach it also when the channels are abandoned.
TEST_F(ChannelsTest, EmptiedFileIsTheSameFileMadeEmpty) {
    write_bytes(dir / "data.bin", counting(200000));
    chmod((dir / "data.bin").c_str(), 0640);
    fs::create_hard_link(dir / "data.bin", dir / "other.bin");
    fs::create_symlink("data.bin", dir / "link.bin");
    struct stat before;
    ASSERT_EQ(stat(at("data.bin").c_str(), &before), 0);

    files.open_emptied(at("LINK.BIN"), 2);
    EXPECT_EQ(files.file_length(2), 0);
    EXPECT_EQ(files.read_byte(2, 70000), 0);
    EXPECT_TRUE(files.at_end(2));
    files.write_byte(2, 1, 7);
    files.write_bytes(2, Bytes{8, 9});
    files.abandon_all();

    EXPECT_TRUE(fs::is_symlink(dir / "link.bin"));
    EXPECT_EQ(read_bytes(dir / "data.bin"), (Bytes{7, 8, 9}));
    EXPECT_EQ(read_bytes(dir / "other.bin"), (Bytes{7, 8, 9}));
    struct stat after;
    ASSERT_EQ(stat(at("data.bin").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0640u);

    files.open_emptied(at("new.bin"), 1);  // a missing file is created empty
    files.close_file(1);
    EXPECT_EQ(read_bytes(dir / "new.bin"), Bytes{});

    // Gaps left by writes past the end read as zeros, also where the old bytes lay.
    write_bytes(dir / "data.bin", counting(200000));
    files.open_emptied(at("data.bin"), 1);
    files.write_byte(1, 3, 1);       // a gap in the block used last
    files.write_byte(1, 100000, 2);  // a gap over blocks never held
    EXPECT_EQ(files.read_word(1, 1), 0);
    EXPECT_EQ(files.read_byte(1, 99999), 0);
    files.close_file(1);
    Bytes expected(100000, 0);
    expected[2] = 1;
    expected[99999] = 2;
    EXPECT_TRUE(read_bytes(dir / "data.bin") == expected);
}

// A file open on another channel, under any of its names or as a pending replacement, is
// never emptied: it may be the very input being read.
TEST_F(ChannelsTest, FileOpenElsewhereIsNotEmptied) {
    write_bytes(dir / "in.bin", {1, 2, 3});
    fs::create_symlink("in.bin", dir / "link.bin");
    files.open_file(at("in.bin"), 1);
    files.open_replacement(at("out.bin"), 3);
    for (const char* name : {"in.bin", "IN.BIN", "link.bin", "out.bin"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(failure_message([&] { files.open_emptied(at(name), 2); }), "File already open");
        EXPECT_EQ(failure_message([&] { files.at_end(2); }), "Bad file number");
    }
    EXPECT_EQ(files.read_word(1, 2), 0x0302);
    files.close_all();
    EXPECT_EQ(read_bytes(dir / "in.bin"), (Bytes{1, 2, 3}));
}

// Root may write anything, so the read-only cases run in a child without that privilege.
TEST_F(ChannelsTest, FilesThatMayNotBeWrittenOpenForReading) {
    write_bytes(dir / "ro.bin", {1, 2, 3});
    fs::create_directory(dir / "open");  // anyone may delete here, but not a read-only file
    write_bytes(dir / "open" / "kept.bin", {5});
    chmod((dir / "open" / "kept.bin").c_str(), 0444);
    chmod((dir / "open").c_str(), 0777);
    fs::create_directory(dir / "locked");
    write_bytes(dir / "locked" / "kept.bin", {4});
    write_bytes(dir / "locked" / "free.bin", {6, 6});
    chmod((dir / "locked" / "free.bin").c_str(), 0666);
    chmod((dir / "ro.bin").c_str(), 0444);
    chmod((dir / "locked").c_str(), 0555);
    chmod(dir.path().c_str(), 0755);
    auto check = [&] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(10);
        Channels files;
        files.open_file(at("RO.BIN"), 1);
        if (files.read_word(1, 2) != 0x0302 || files.file_length(1) != 3) std::_Exit(11);
        struct Case {
            std::function<void()> action;
            const char* message;
        };
        int code = 20;
        for (const Case& c : std::vector<Case>{
                 {[&] { files.write_byte(1, 1, 0); }, "Path/File access error"},
                 {[&] { files.open_replacement(at("locked/kept.bin"), 2); },
                  "Path/File access error"},
                 {[&] { files.open_file(at("locked/new.bin"), 2); }, "Path/File access error"},
                 {[&] { files.open_replacement(at("locked/new.bin"), 2); },
                  "Path/File access error"},
                 {[&] { files.delete_file(at("locked/kept.bin")); }, "Path/File access error"},
                 {[&] { files.delete_file(at("open/KEPT.BIN")); }, "Path/File access error"},
                 {[&] { files.open_emptied(at("open/KEPT.BIN"), 2); }, "Path/File access error"},
                 {[&] { files.open_emptied(at("locked/kept.bin"), 2); }, "Path/File access error"},
                 {[&] { files.open_emptied(at("locked/new.bin"), 2); }, "Path/File access error"},
                 {[&] { files.open_rewrite(at("open/KEPT.BIN"), 2); }, "Path/File access error"},
                 {[&] { files.open_rewrite(at("locked/new.bin"), 2); }, "Path/File access error"},
             }) {
            if (failure_message(c.action) != c.message) std::_Exit(code);
            ++code;
        }
        // The folder does not matter to a file emptied in place, nor to one rewritten where
        // no new file may be made.
        files.open_emptied(at("locked/free.bin"), 2);
        files.write_byte(2, 7);
        files.close_file(2);
        files.open_rewrite(at("locked/free.bin"), 2);
        files.write_byte(2, 2, 8);
        files.close_all();
        std::_Exit(0);
    };
    EXPECT_EXIT(check(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(read_bytes(dir / "ro.bin"), (Bytes{1, 2, 3}));
    EXPECT_EQ(read_bytes(dir / "open" / "kept.bin"), (Bytes{5}));
    EXPECT_EQ(read_bytes(dir / "locked" / "kept.bin"), (Bytes{4}));
    EXPECT_EQ(read_bytes(dir / "locked" / "free.bin"), (Bytes{7, 8}));
    chmod((dir / "locked").c_str(), 0755);
}

TEST_F(ChannelsTest, WriteBackThatCannotCompleteFailsWithDiskFull) {
    write_bytes(dir / "old.t", {1, 2});
    auto check = [&] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{1000, 1000};  // files may not grow beyond 1000 bytes
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(10);
        Channels files;
        files.open_file(at("big.bin"), 1);
        files.open_replacement(at("old.t"), 2);
        for (int i = 0; i < 2000; ++i) {
            files.write_byte(1, 1);
            files.write_byte(2, 1);
        }
        // A file written in place tells how much of it is right; a replacement is dropped.
        if (failure_detail([&] { files.close_file(1); }) !=
            "Disk full: " + at("big.bin") + ": File too large; its first 1000 bytes are valid")
            std::_Exit(11);
        if (failure_detail([&] { files.close_file(2); }) !=
            "Disk full: " + at("old.t") + ": File too large")
            std::_Exit(12);
        std::_Exit(0);
    };
    EXPECT_EXIT(check(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(read_bytes(dir / "old.t"), (Bytes{1, 2}));  // the failed replacement left no trace
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 2);
}

// Values that meet a block's end, the file's end or the longest file read and write as
// single bytes would, whichever path in the channel takes them.
TEST_F(ChannelsTest, ValuesAtTheEdgesOfBlocksAndOfTheFile) {
    write_bytes(dir / "edge.bin", counting(65537));  // the byte at position p is p mod 256
    files.open_file(at("edge.bin"), 1);
    struct Case {
        int32_t position;
        int size;
        uint32_t value;
        bool at_end;
    };
    for (const Case& c : std::vector<Case>{
             {1, 4, 0x04030201, false},
             {65534, 2, 0xFFFE, false},
             {65535, 1, 0xFF, false},
             {65535, 2, 0x00FF, false},     // across the end of the first block
             {65536, 2, 0x0100, false},     // up to the last byte
             {65537, 2, 0x0001, true},      // one byte short
             {65535, 4, 0x000100FF, true},  // across the block, short
             {65538, 1, 0, true},           // past the end
             {1 << 20, 4, 0, true},         // far past it, in a block never held
         }) {
        SCOPED_TRACE(c.position);
        const uint32_t value = c.size == 1   ? uint32_t(files.read_byte(1, c.position))
                               : c.size == 2 ? uint16_t(files.read_word(1, c.position))
                                             : uint32_t(files.read_long(1, c.position));
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(files.at_end(1), c.at_end);
    }
    files.write_word(1, 65536, 0xABCD);  // across the block, up to the end of the file
    EXPECT_EQ(files.file_length(1), 65537);
    files.write_word(1, 65538, 0x1234);  // past the end
    EXPECT_EQ(files.file_length(1), 65539);
    files.write_byte(1, INT32_MAX, 9);  // the last byte a file may have
    EXPECT_EQ(files.file_length(1), INT32_MAX);
    EXPECT_EQ(failure_message([&] { files.write_word(1, INT32_MAX, 1); }), "Disk full");
    EXPECT_EQ(files.read_byte(1, INT32_MAX), 9);  // a word is written whole or not at all
    EXPECT_EQ(files.read_word(1, 65535), int16_t(0xCDFF));
    files.close_file(1);
    EXPECT_EQ(fs::file_size(dir / "edge.bin"), uintmax_t(INT32_MAX));
}

// A stream of single bytes keeps one block in memory; another channel on the same file
// reading behind it sees every byte, also after the stream has moved on from that block.
TEST_F(ChannelsTest, StreamAndReaderOnOneFile) {
    files.open_emptied(at("stream.bin"), 1);
    files.open_file(at("stream.bin"), 2);
    const int32_t length = 5 << 16 | 3;
    for (int32_t i = 1; i <= length; ++i) {
        files.write_byte(1, i & 0xFF);
        if (i % 4099 == 0) {
            ASSERT_EQ(uint16_t(files.read_word(2, i - 1)), (i & 0xFF) << 8 | ((i - 1) & 0xFF));
        }
    }
    EXPECT_EQ(files.read_byte(2, 1), 1);
    files.close_all();
    Bytes expected(size_t(length), 0);
    for (int32_t i = 1; i <= length; ++i) expected[size_t(i - 1)] = uint8_t(i);
    EXPECT_TRUE(read_bytes(dir / "stream.bin") == expected);
}

// Folders, FIFOs and devices are refused at once by every way of opening (a FIFO opened to
// read would otherwise wait for a writer) and stay as they were.
TEST_F(ChannelsTest, FoldersFifosAndDevicesAreRefused) {
    fs::create_directory(dir / "folder");
    ASSERT_EQ(mkfifo(at("fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/null", dir / "null");
    const std::vector<std::function<void(const std::string&)>> opens = {
        [&](const std::string& name) { files.open_file(name, 1); },
        [&](const std::string& name) { files.open_emptied(name, 1); },
        [&](const std::string& name) { files.open_replacement(name, 1); },
        [&](const std::string& name) { files.open_rewrite(name, 1); },
    };
    for (const char* name : {"folder", "FIFO", "null"}) {
        for (size_t kind = 0; kind < opens.size(); ++kind) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(kind));
            EXPECT_EQ(failure_message([&] { opens[kind](at(name)); }), "Path/File access error");
        }
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

class ReplacementTest : public ChannelsTest {
protected:
    void SetUp() override {
        write_bytes(dir / "out.t", {1, 2, 3, 4});
        chmod((dir / "out.t").c_str(), 0640);
        files.open_replacement(at("OUT.T"), 1);
        files.write_word(1, 0x0909);
    }
    size_t entries() const { return size_t(std::distance(fs::directory_iterator(dir.path()), {})); }
};

TEST_F(ReplacementTest, StartsEmptyAndReplacesTheFileWholeOnClose) {
    EXPECT_EQ(files.file_length(1), 2);
    EXPECT_EQ(read_bytes(dir / "out.t"), (Bytes{1, 2, 3, 4}));  // untouched until the close
    EXPECT_EQ(entries(), 1u);                                   // the new contents have no name yet
    EXPECT_EQ(failure_message([&] { files.open_file(at("out.t"), 2); }), "File already open");
    files.close_file(1);
    EXPECT_EQ(read_bytes(dir / "out.t"), (Bytes{9, 9}));
    EXPECT_EQ(fs::status(dir / "out.t").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(), 1u);
}

TEST_F(ReplacementTest, CloseAllCommitsAndCreatesNewNames) {
    files.open_replacement(at("fresh.t"), 2);
    files.close_all();
    EXPECT_EQ(read_bytes(dir / "out.t"), (Bytes{9, 9}));
    EXPECT_TRUE(fs::exists(dir / "fresh.t"));
    EXPECT_EQ(read_bytes(dir / "fresh.t").size(), 0u);
    EXPECT_EQ(entries(), 2u);
}

TEST_F(ReplacementTest, AbandonKeepsTheOldFileAndWritesBackOrdinaryChannels) {
    files.open_file(at("log.bin"), 2);
    files.write_byte(2, 42);
    files.abandon_all();
    EXPECT_EQ(read_bytes(dir / "out.t"), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(read_bytes(dir / "log.bin"), (Bytes{42}));
    EXPECT_EQ(entries(), 2u);
    EXPECT_EQ(failure_message([&] { files.at_end(1); }), "Bad file number");
}

TEST_F(ReplacementTest, ThroughASymbolicLinkReplacesItsTarget) {
    files.close_file(1);
    fs::create_symlink("out.t", dir / "link.t");
    files.open_replacement(at("link.t"), 1);
    files.write_byte(1, 3);
    files.close_file(1);
    EXPECT_TRUE(fs::is_symlink(dir / "link.t"));
    EXPECT_EQ(read_bytes(dir / "out.t"), (Bytes{3}));
}

}  // namespace

namespace {

// A rewrite sees the old bytes and keeps those it does not overwrite, but like a replacement
// changes nothing on disk before the close; abandoned, it leaves the old file or no file.
TEST_F(ReplacementTest, RewriteStartsFromTheOldFileAndReplacesItOnClose) {
    files.close_file(1);
    files.set_durable(true);
    files.open_rewrite(at("OUT.T"), 2);
    EXPECT_EQ(files.file_length(2), 2);
    EXPECT_EQ(files.read_byte(2, 2), 9);
    files.write_word(2, 2, 0x0807);
    EXPECT_EQ(files.file_length(2), 3);
    EXPECT_EQ(failure_message([&] { files.open_file(at("out.t"), 1); }), "File already open");
    EXPECT_EQ(read_bytes(dir / "out.t"), (Bytes{9, 9}));
    EXPECT_EQ(entries(), 1u);
    files.close_file(2);
    EXPECT_EQ(read_bytes(dir / "out.t"), (Bytes{9, 7, 8}));
    EXPECT_EQ(fs::status(dir / "out.t").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    files.open_rewrite(at("out.t"), 2);
    files.open_rewrite(at("new.t"), 3);
    EXPECT_EQ(files.file_length(3), 0);
    files.write_byte(2, 1, 1);
    files.write_byte(3, 1, 1);
    files.abandon_all();
    EXPECT_EQ(read_bytes(dir / "out.t"), (Bytes{9, 7, 8}));
    EXPECT_EQ(entries(), 1u);
}

// Killed before the close, replacements and rewrites leave every old file as it was and no
// other file beside them.
TEST_F(ReplacementTest, KillLeavesOldFilesAndNothingElse) {
    write_bytes(dir / "walk.g", {5, 6});
    auto killed = [&] {
        Channels others;
        others.open_rewrite(at("walk.g"), 1);
        others.open_replacement(at("fresh.t"), 2);
        for (int i = 0; i < 100000; ++i) {
            others.write_byte(1, 1);
            others.write_byte(2, 1);
        }
        others.close_file(2);  // one complete file: it is in place
        others.open_replacement(at("out.t"), 2);
        others.write_byte(2, 0);
        raise(SIGKILL);
    };
    EXPECT_EXIT(killed(), ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(read_bytes(dir / "walk.g"), (Bytes{5, 6}));
    EXPECT_EQ(read_bytes(dir / "out.t"), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(read_bytes(dir / "fresh.t"), Bytes(100000, 1));
    EXPECT_EQ(entries(), 3u);
}

// The whole-file calls take the lowest free channel and leave it free again, also while other
// channels are open; with channels 1..3 all open they fail before touching the file.
TEST_F(ChannelsTest, WholeFileCallsTakeAFreeChannelAndFreeIt) {
    EXPECT_EQ(files.free_channel(), 1);
    files.open_file(at("one.bin"), 1);
    files.open_file(at("three.bin"), 3);
    EXPECT_EQ(files.free_channel(), 2);
    files.replace_file(at("r.bin"), Bytes{1, 2, 3});
    EXPECT_EQ(files.free_channel(), 2);
    files.open_file(at("two.bin"), 2);
    try {
        files.read_file(at("new.bin"), std::span<uint8_t>());
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.message, "Too many files");
        EXPECT_EQ(failure.place, "open " + at("new.bin"));
    }
    EXPECT_EQ(failure_message([&] { files.free_channel(); }), "Too many files");
    EXPECT_FALSE(fs::exists(dir / "new.bin"));
    files.close_file(2);
    Bytes bytes(2);
    EXPECT_EQ(files.read_file(at("r.bin"), bytes), 3);
    EXPECT_EQ(bytes, (Bytes{1, 2}));
    EXPECT_EQ(files.free_channel(), 2);
}

// read_file opens as open_file does: a missing file is created empty, bytes past the end
// read 0 and the length comes back; words are little-endian.
TEST_F(ChannelsTest, ReadFileReadsTheStartAndGivesTheLength) {
    Bytes bytes(4, 9);
    EXPECT_EQ(files.read_file(at("new.bin"), bytes), 0);
    EXPECT_TRUE(fs::exists(dir / "new.bin"));
    EXPECT_EQ(bytes, Bytes(4, 0));
    write_bytes(dir / "Short.Bin", {1, 2, 3});
    EXPECT_EQ(files.read_file(at("SHORT.BIN"), bytes), 3);
    EXPECT_EQ(bytes, (Bytes{1, 2, 3, 0}));
    std::vector<int16_t> words(3, 9);
    EXPECT_EQ(files.read_file(at("short.bin"), words), 3);
    EXPECT_EQ(words, (std::vector<int16_t>{0x0201, 0x0003, 0}));
}

// replace_file puts the new contents in place of the whole file; rewrite_file writes over
// its start and keeps the rest; both create a missing file.
TEST_F(ChannelsTest, ReplaceFileAndRewriteFileWriteFromTheStart) {
    write_bytes(dir / "r.bin", {1, 2, 3, 4});
    write_bytes(dir / "w.bin", {1, 2, 3, 4});
    files.replace_file(at("r.bin"), Bytes{7});
    files.rewrite_file(at("w.bin"), Bytes{7});
    EXPECT_EQ(files.take_written(), at("w.bin"));
    EXPECT_EQ(read_bytes(dir / "r.bin"), (Bytes{7}));
    EXPECT_EQ(read_bytes(dir / "w.bin"), (Bytes{7, 2, 3, 4}));
    files.replace_file(at("r.bin"), std::vector<int16_t>{0x0201, -1});
    files.rewrite_file(at("w.bin"), std::vector<int16_t>{0x0605});
    files.rewrite_file(at("new.bin"), std::vector<int16_t>{0x0605});
    EXPECT_EQ(read_bytes(dir / "r.bin"), (Bytes{1, 2, 0xFF, 0xFF}));
    EXPECT_EQ(read_bytes(dir / "w.bin"), (Bytes{5, 6, 3, 4}));
    EXPECT_EQ(read_bytes(dir / "new.bin"), (Bytes{5, 6}));
    files.replace_file(at("r.bin"), Bytes{});
    EXPECT_EQ(read_bytes(dir / "r.bin"), Bytes{});
}

// A name the user typed replaces only the file of exactly that name.
TEST_F(ChannelsTest, ReplaceFileExactlyNeverMatchesAnotherCase) {
    write_bytes(dir / "LEVEL.H", {1, 2});
    files.replace_file_exactly(at("level.h"), Bytes{7});
    EXPECT_EQ(read_bytes(dir / "LEVEL.H"), (Bytes{1, 2}));
    EXPECT_EQ(read_bytes(dir / "level.h"), (Bytes{7}));
    files.replace_file_exactly(at("level.h"), Bytes{8, 9});
    EXPECT_EQ(read_bytes(dir / "level.h"), (Bytes{8, 9}));
}

// Failures report as open_file, open_replacement and open_rewrite report them, and the
// channel stays free.
TEST_F(ChannelsTest, WholeFileCallsFailAsTheCallsTheyMake) {
    fs::create_directory(dir / "folder");
    files.open_file(at("open.bin"), 1);
    const std::string missing = at("nodir/x.bin");
    Bytes bytes(1);
    struct Case {
        std::function<void()> action;
        std::string message, place;
    };
    for (const Case& c : std::vector<Case>{
             {[&] { files.read_file(missing, bytes); }, "Path not found", "open " + missing},
             {[&] { files.replace_file(missing, bytes); }, "Path not found", "open " + missing},
             {[&] { files.rewrite_file(missing, bytes); }, "Path not found", "open " + missing},
             {[&] { files.read_file(at("folder"), bytes); }, "Path/File access error",
              "open " + at("folder")},
             {[&] { files.replace_file(at("OPEN.BIN"), bytes); }, "File already open",
              "open " + at("OPEN.BIN")},
             {[&] { files.rewrite_file("", bytes); }, "Bad file name", "open"},
         }) {
        try {
            c.action();
            ADD_FAILURE() << "no failure for " << c.place;
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.message, c.message);
            EXPECT_EQ(failure.place, c.place);
        }
        EXPECT_EQ(files.free_channel(), 2);
    }
}

}  // namespace
