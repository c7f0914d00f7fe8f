// The list file of nibmult, read item by item from an open channel.
//
//   items   separated by commas and by line ends (CR, CR LF, or LF alone)
//   blanks  spaces and tabs before an item are skipped; spaces after an unquoted item dropped
//   quotes  "..." runs to the next double quote and may hold commas and line ends; anything
//           after the closing quote up to the next separator is ignored
//   empty   an empty line gives an empty item
#pragma once

#include <optional>
#include <string>

class Channels;

class ListFile {
public:
    // Reads from `channel`, which must stay open while items are read.
    ListFile(Channels& channels, int channel);

    // The next item; fails with "Input past end of file" when the file has none left.
    std::string next_item();

private:
    std::optional<char> next_char();  // nothing at the end of the file
    bool ends_item(char c);           // a comma or a line end; takes the LF of CR LF with it

    Channels& channels_;
    int channel_;
    std::optional<char> held_;  // a character read ahead after CR
};
