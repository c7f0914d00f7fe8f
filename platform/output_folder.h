// The folder a run writes into (-o): made before anything is written, so that every writer
// can take it for granted.
#pragma once

#include <string>

// Creates the folder and any missing parents, as mkdir -p does; "" (the current folder) and
// an existing folder need nothing. Fails with the error report naming the folder when it
// cannot be made or names something that is not a folder.
void create_output_folder(const std::string& folder);
