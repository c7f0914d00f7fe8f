// The nibmult list: nibpack.ini read item by item to its end, then the whole nibmult run on
// it beside a few small input files. Input: nibpack.ini. A list naming a file outside the
// scratch folder ('/' or "..") is skipped: the run may write every file it names.
#include "fuzz_folder.h"
#include "packer/list_file.h"
#include "packer/listed_pairs.h"

namespace {

constexpr int list_channel = 3;

// Inputs the seed lists name: words 0..15, words above 15, and an odd length.
void write_inputs() {
    const FileBytes small = {1, 0, 1, 0, 1, 0, 2, 0, 15, 0};
    write_file("a.g", small);
    write_file("b.g", FileBytes(600, 0x21));
    write_file("c.g", FileBytes(3, 7));
}

// Every item of the list, "end" included: the reader knows no keywords, and nibmult reads
// past an "end" that stands where an output name is due.
std::vector<std::string> read_items(Channels& files) {
    std::vector<std::string> items;
    files.open_file("nibpack.ini", list_channel);
    ListFile list(files, list_channel);
    try {
        for (;;) items.push_back(list.next_item());
    } catch (const Failure& failure) {
        require(failure.message == "Input past end of file", "a list ends past its end");
    }
    files.close_file(list_channel);
    return items;
}

bool stays_in_folder(const std::vector<std::string>& items) {
    for (const std::string& item : items)
        if (item.find('/') != std::string::npos || item.find("..") != std::string::npos)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    clear_scratch_folder();
    write_file("nibpack.ini", data, size);
    std::vector<std::string> items;
    run_fuzz_case({}, [&](Workspace&, Devices& d) { items = read_items(d.files); });
    require(items.size() <= size, "every item takes at least one character");
    if (!stays_in_folder(items)) return 0;

    write_inputs();
    // A list that runs out, names no file (an empty name, or one cut short by a NUL byte),
    // or names one it may not write ends with a report.
    run_fuzz_case({}, [](Workspace&, Devices& d) { pack_listed_pairs(d.files); },
                  {"Input past end of file", "Bad file name", "Path not found", "File already open",
                   "Path/File access error"});
    return 0;
}
