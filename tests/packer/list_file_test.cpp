// Items of the nibmult list file: separators, line ends, blanks, quotes, running out.
#include "packer/list_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/channels.h"
#include "platform/failure.h"
#include "test_support.h"

namespace {

// One list file's text and the items expected from it, read in order from the start.
struct ListCase {
    const char* what;
    std::string text;
    std::vector<std::string> items;  // then the list has run out
};

// Each case writes its text to a fresh file and reads the listed items. It then expects one more
// read to throw Failure with the end-of-input message instead of giving an item.
TEST(ListFile, ItemsThenInputPastEnd) {
    const ListCase cases[] = {
        {"commas and CR LF", "TRUNC,a.g\r\nb.p\r\nend\r\n", {"TRUNC", "a.g", "b.p", "end"}},
        {"CR alone", "a.g\rb.p\r", {"a.g", "b.p"}},
        {"LF alone", "a.g\nb.p\n", {"a.g", "b.p"}},
        {"empty lines", "a\r\n\r\nb\n\nc", {"a", "", "b", "", "c"}},
        {"LF then CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"comma before line end", "a,\r\nb", {"a", "", "b"}},
        {"last item without line end", "end", {"end"}},
        {"blanks around items", "  \ta.g  , \tb c  \r\n", {"a.g", "b c"}},
        {"quoted commas and line ends", "\"x,y\r\nz\",w\r\n", {"x,y\r\nz", "w"}},
        {"quoted blanks kept", "  \" a \"\r\n", {" a "}},
        {"text after a quote ignored", "\"a\" b,c", {"a", "c"}},
        {"unclosed quote", "\"abc", {"abc"}},
        {"blanks at the end", "a\r\n  \t", {"a"}},
        {"empty file", "", {}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        write_text(dir / "list", c.text);
        Channels channels;
        // Channel 3 is opened here and the same number is handed to ListFile, so the list reads
        // this file.
        channels.open_file((dir / "list").string(), 3);
        ListFile list(channels, 3);
        for (const std::string& item : c.items) EXPECT_EQ(list.next_item(), item);
        // Reaching the line after the read means the list gave an item past its end; the failure
        // records what it gave.
        try {
            const std::string extra = list.next_item();
            ADD_FAILURE() << "an item past the end: [" << extra << "]";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.message, "Input past end of file");
        }
        // Closes the file while the temporary directory that holds it still exists.
        channels.close_all();
    }
}

}  // namespace
