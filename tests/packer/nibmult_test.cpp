// nibmult end to end: list files in each line-end form, quoted names, "TRUNC", "end",
// values reduced to 4 bits, and the failures of a missing or short list.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

using Files = std::map<std::string, Bytes>;

// Bytes for count zero words, in the same form that words gives for any other values.
Bytes zeros(int count) { return words(std::vector<int>(count, 0)); }

Bytes join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Names of the entries directly in the directory, so a test can check that no other file was made.
std::set<std::string> listing(const TempDir& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.insert(entry.path().filename().string());
    return names;
}

// One nibpack.ini text, the files placed beside it before the run, and what the run must leave
// behind.
struct ListCase {
    const char* what;
    std::string list;
    Files inputs;
    Files outputs;        // every file that must exist afterwards with these bytes
    std::string failure;  // the reported message, or empty for a normal end
};

TEST(Nibmult, PacksListedPairs) {
    // Worked numbers: 300 zero words pack as 18 bytes 0x0F for 288 words, then 0x0B for the last
    // 12. With TRUNC only 256 words are packed, 16 bytes 0x0F, and 257 words under TRUNC give the
    // same. Words 0x0123, 3, 19, -13, 16 keep their low 4 bits, 3, 3, 3, 3, 0, hence 0x33 then
    // 0x00.
    const ListCase cases[] = {
        {"CR LF, TRUNC on a long input",
         "TRUNC\r\nin.g\r\nout.p\r\nend\r\n",
         {{"in.g", zeros(300)}},
         {{"out.p", Bytes(16, 0x0F)}},
         ""},
        {"without TRUNC the whole input",
         "in.g\r\nout.p\r\nend\r\n",
         {{"in.g", zeros(300)}},
         {{"out.p", join(Bytes(18, 0x0F), {0x0B})}},
         ""},
        {"TRUNC on a short input packs it whole",
         "TRUNC,in.g,out.p,end",
         {{"in.g", words({4, 4, 4})}},
         {{"out.p", {0x42}}},
         ""},
        {"TRUNC holds for one pair only",
         "TRUNC,a,b,c,d,end",
         {{"a", zeros(300)}, {"c", zeros(300)}},
         {{"b", Bytes(16, 0x0F)}, {"d", join(Bytes(18, 0x0F), {0x0B})}},
         ""},
        {"a second TRUNC is the input name",
         "TRUNC,TRUNC,out.p,end",
         {{"TRUNC", zeros(257)}},
         {{"out.p", Bytes(16, 0x0F)}},
         ""},
        {"CR line ends", "a.g\rb.p\rend\r", {{"a.g", words({1})}}, {{"b.p", {0x10}}}, ""},
        {"LF line ends", "a.g\nb.p\nend\n", {{"a.g", words({1})}}, {{"b.p", {0x10}}}, ""},
        {"quoted names with commas",
         "\"in,1.g\", \"out,1.p\"\r\nend\r\n",
         {{"in,1.g", words({2, 2})}},
         {{"out,1.p", {0x21}}},
         ""},
        {"words reduced to their low 4 bits",
         "in.g,out.p,end",
         {{"in.g", words({0x0123, 3, 19, -13, 16})}},
         {{"out.p", {0x33, 0x00}}},
         ""},
        {"odd length: the last byte is dropped",
         "in.g,out.p,end",
         {{"in.g", join(words({5}), {0x05})}},
         {{"out.p", {0x50}}},
         ""},
        {"small letters are file names",
         "trunc,END,end",
         {{"trunc", words({6})}},
         {{"END", {0x60}}},
         ""},
        {"a missing input is created empty and the list goes on",
         "gone.g,a.p,in.g,b.p,end",
         {{"in.g", words({7})}},
         {{"gone.g", {}}, {"a.p", {}}, {"b.p", {0x70}}},
         ""},
        {"a longer old output is emptied first",
         "in.g,out.p,end",
         {{"in.g", words({8})}, {"out.p", Bytes(50, 0xEE)}},
         {{"out.p", {0x80}}},
         ""},
        {"list running out after a pair",
         "a.g\r\na.p\r\n",
         {{"a.g", words({1, 1})}},
         {{"a.p", {0x11}}},
         "Input past end of file"},
        {"list running out inside a pair",
         "a.g,a.p,b.g",
         {{"a.g", words({1})}},
         {{"a.p", {0x10}}},
         "Input past end of file"},
        {"empty list", "", {}, {}, "Input past end of file"},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        write_text(dir / "nibpack.ini", c.list);
        for (const auto& [name, bytes] : c.inputs) write_bytes(dir / name, bytes);
        // With no arguments and no answers, the program takes its list from nibpack.ini in the
        // working directory.
        const RunResult run = run_in(dir.path(), NIBMULT_BIN, {});
        // Nothing is written to standard output, whether the run ends normally or fails.
        EXPECT_EQ(run.out, "");
        if (c.failure.empty()) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "");
        } else {
            // A failure exits with status 2 and reports the message, then the module name with two
            // spaces before the address.
            EXPECT_EQ(run.status, 2);
            EXPECT_NE(run.err.find(c.failure + " in module NIBMULT  at address "),
                      std::string::npos)
                << run.err;
        }
        // Outputs are checked also after a failure, since pairs read before the list ran out must
        // already be packed.
        for (const auto& [name, bytes] : c.outputs) {
            SCOPED_TRACE(name);
            // Stops this case at once, so a missing file is reported by itself and is not read.
            ASSERT_TRUE(std::filesystem::exists(dir / name));
            EXPECT_EQ(read_bytes(dir / name), bytes);
        }
    }
}

// "end" also stops the list where it follows "TRUNC".
TEST(Nibmult, EndAloneOpensNothingElse) {
    // One list starts with end and one puts end right after TRUNC; in both, the pair named after
    // it is neither read nor created.
    for (const char* list : {"end\r\nin.g\r\nout.p\r\n", "TRUNC\r\nend\r\nin.g\r\nout.p\r\n"}) {
        SCOPED_TRACE(list);
        TempDir dir;
        write_text(dir / "nibpack.ini", list);
        const RunResult run = run_in(dir.path(), NIBMULT_BIN, {});
        EXPECT_EQ(run.status, 0) << run.err;
        // Only the list remains, so no input was created empty and no output was opened.
        EXPECT_EQ(listing(dir), std::set<std::string>{"nibpack.ini"});
    }
}

// The list is found under other capitals, as every file name is.
TEST(Nibmult, ListInCapitalsIsFound) {
    TempDir dir;
    // The list exists only in capitals while the program asks for nibpack.ini, so it must find the
    // file under other capitals.
    write_text(dir / "NIBPACK.INI", "in.g,out.p,end");
    write_bytes(dir / "in.g", words({4}));
    const RunResult run = run_in(dir.path(), NIBMULT_BIN, {});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_bytes(dir / "out.p"), Bytes{0x40});
    // No lower-case copy of the list was made, and the output keeps the name written in the list.
    EXPECT_EQ(listing(dir), (std::set<std::string>{"NIBPACK.INI", "in.g", "out.p"}));
}

TEST(Nibmult, MissingListFails) {
    TempDir dir;
    const RunResult run = run_in(dir.path(), NIBMULT_BIN, {});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("File not found in module NIBMULT  at address "), std::string::npos)
        << run.err;
    // The second line names the list as the program asked for it and gives the system's reason.
    EXPECT_NE(run.err.find("\nnibmult: nibpack.ini: No such file or directory\n"),
              std::string::npos)
        << run.err;
    // The failed open leaves the directory empty, so the list is not created.
    EXPECT_EQ(listing(dir), std::set<std::string>{});
}

}  // namespace
