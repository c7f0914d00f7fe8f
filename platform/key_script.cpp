/*
 * Turns key script text into steps: plain characters become one-character keys, line ends become
 * Enter, and a braced name is read as an optional Shift+ prefix, a Ctrl+letter or an entry of the
 * name table, with {Pause} a step without a key. parse_key_script walks the text once, and
 * named_key fails through unknown on a name it cannot match. Case is ignored in every name.
 */
#include "key_script.h"

#include <array>
#include <cctype>
#include <optional>
#include <string>

#include "failure.h"

namespace {

struct NamedKey {
    std::string_view name;
    std::string code;
};

// Looked up with same_name, so {up}, {UP} and {Up} are the same key.
const std::array<NamedKey, 24> named_keys{{
    {"Up", scan_key(72)},   {"Down", scan_key(80)}, {"Left", scan_key(75)}, {"Right", scan_key(77)},
    {"Home", scan_key(71)}, {"End", scan_key(79)},  {"PgUp", scan_key(73)}, {"PgDn", scan_key(81)},
    {"Ins", scan_key(82)},  {"Del", scan_key(83)},  {"Enter", "\r"},        {"Esc", "\x1b"},
    {"Tab", "\t"},          {"Backspace", "\b"},    {"F1", scan_key(59)},   {"F2", scan_key(60)},
    {"F3", scan_key(61)},   {"F4", scan_key(62)},   {"F5", scan_key(63)},   {"F6", scan_key(64)},
    {"F7", scan_key(65)},   {"F8", scan_key(66)},   {"F9", scan_key(67)},   {"F10", scan_key(68)},
}};

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast to unsigned char keeps tolower defined for bytes above 127.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

[[noreturn]] void unknown(std::string_view braced) {
    fail("Unknown key " + std::string(braced) + " in the key script", "read key script",
         "unknown key " + std::string(braced));
}

// True when name starts with prefix (case ignored) and has more behind it.
bool has_prefix(std::string_view name, std::string_view prefix) {
    return name.size() > prefix.size() && same_name(name.substr(0, prefix.size()), prefix);
}

// Ctrl+A..Ctrl+Z: the one-character keys 1..26, as Ctrl with a letter gives on a PC keyboard.
std::optional<std::string> ctrl_key(std::string_view name) {
    constexpr std::string_view ctrl_prefix = "Ctrl+";
    // Exactly one character must follow the prefix, so {Ctrl+AB} and {Ctrl+} are not Ctrl keys.
    if (!has_prefix(name, ctrl_prefix) || name.size() != ctrl_prefix.size() + 1) return {};
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(name.back())));
    if (letter < 'a' || letter > 'z') return {};
    // For example, in {Ctrl+C} the letter is 'c', and 'c' - 'a' + 1 gives the one-character key 3.
    return std::string(1, static_cast<char>(letter - 'a' + 1));
}

// The key inside {...}: a key name, Ctrl+letter, or after "Shift+" also a single character.
KeyPress named_key(std::string_view name, std::string_view braced) {
    constexpr std::string_view shift_prefix = "Shift+";
    const bool shift = has_prefix(name, shift_prefix);
    if (shift) {
        name.remove_prefix(shift_prefix.size());
        // A single character after Shift is kept as typed, so {Shift+a} is 'a' with shift held;
        // longer names still go through the Ctrl and table lookups.
        if (name.size() == 1) return {std::string(name), true};
    }
    if (std::optional<std::string> code = ctrl_key(name)) return {*code, shift};
    for (const auto& key : named_keys) {
        if (same_name(name, key.name)) return {key.code, shift};
    }
    // unknown never returns, so control cannot fall off the end here.
    unknown(braced);
}

}  // namespace

std::vector<ScriptStep> parse_key_script(std::string_view text) {
    std::vector<ScriptStep> steps;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            // The CR of a CR LF pair is skipped, and the LF that follows adds the single Enter.
            if (i + 1 < text.size() && text[i + 1] == '\n') continue;
            steps.push_back(KeyPress{"\r"});
        } else if (c == '\n') {
            steps.push_back(KeyPress{"\r"});
        } else if (c != '{') {
            steps.push_back(KeyPress{std::string(1, c)});
        } else if (i + 1 < text.size() && text[i + 1] == '{') {
            steps.push_back(KeyPress{"{"});
            ++i;
        } else {
            const size_t close = text.find('}', i + 1);
            if (close == std::string_view::npos) {
                // The message quotes at most 20 characters from the open brace, and the detail
                // counts characters from 1.
                fail("Unclosed { in the key script: " + std::string(text.substr(i, 20)),
                     "read key script", "unclosed { at character " + std::to_string(i + 1));
            }
            // braced keeps both braces for error text, and name is what lies between them:
            // {Shift+F1} gives Shift+F1.
            const std::string_view braced = text.substr(i, close - i + 1);
            const std::string_view name = braced.substr(1, braced.size() - 2);
            if (same_name(name, "Pause")) {
                steps.push_back(std::nullopt);
            } else {
                steps.push_back(named_key(name, braced));
            }
            // The loop's ++i then moves past the closing brace.
            i = close;
        }
    }
    return steps;
}
