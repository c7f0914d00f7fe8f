#include "pick_slot.h"

#include <string>

#include "platform/screen.h"

char pick_slot(Screen& screen) {
    screen.locate(3, 3);
    screen.print_text("PICK SLOT #", true);
    std::string key;
    do {
        key = screen.poll_key();
    } while (key.size() != 1 || slot_keys.find(key[0]) == std::string_view::npos);
    // The echo is one character longer than the prompt, so it covers it whole.
    screen.locate(3, 3);
    screen.print_text("SLOT #", false);
    screen.print_text(key, false);
    screen.print_text("     ", true);
    return key[0];
}
