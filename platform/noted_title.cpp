/*
 * Keeps a title with a note that expires at note_until_ms_; both readers compare the caller's
 * clock with that time.
 */
#include "noted_title.h"

void NotedTitle::note(std::string text, uint64_t now_ms) {
    note_ = std::move(text);
    note_until_ms_ = now_ms + note_shown_ms;
}

std::string NotedTitle::shown(uint64_t now_ms) const {
    return note_left_ms(now_ms) > 0 ? title_ + " - " + note_ : title_;
}

uint64_t NotedTitle::note_left_ms(uint64_t now_ms) const {
    return !note_.empty() && now_ms < note_until_ms_ ? note_until_ms_ - now_ms : 0;
}
