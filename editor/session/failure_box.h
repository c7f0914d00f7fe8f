// A file command that fails while a person edits does not end the program: its message is
// shown over the view until a key is pressed.
#pragma once

class Screen;
struct Failure;

// Shows the report's message and its second line (the file and the system's reason) in a
// framed box over the view and on standard error, waits for one key and puts back what the
// box covered. When the keys run out while it waits, the program ends with the box shown.
void show_failure(Screen& screen, const Failure& failure);
