/*
 * Tests parse_key_script, which turns a key-script string into steps, each empty for a pause or
 * holding a key's text and a shift flag. describe renders a step as short text, so a whole script
 * compares as a vector of strings. The cases cover plain characters, line endings, literal braces,
 * named keys, Shift and Ctrl prefixes and lower-case names, and scripts that must throw a Failure.
 */
#include "platform/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/failure.h"

namespace {

// A step as text: "-" for a pause, "S:" before a shifted key, scan codes as "<n>".
std::string describe(const ScriptStep& step) {
    // A step that tests false is a pause.
    if (!step) return "-";
    std::string text = step->shift ? "S:" : "";
    // A two-byte code that starts with NUL is an extended key: the second byte is its scan code.
    // The cast keeps codes above 127 from printing as negative numbers.
    if (step->code.size() == 2 && step->code[0] == '\0') {
        return text + "<" + std::to_string(static_cast<unsigned char>(step->code[1])) + ">";
    }
    // Control characters print as "#" and their number, so Enter shows as "#13" in failure output.
    for (char c : step->code) text += c < ' ' ? "#" + std::to_string(int(c)) : std::string(1, c);
    return text;
}

std::vector<std::string> parse(const std::string& script) {
    std::vector<std::string> steps;
    for (const auto& step : parse_key_script(script)) steps.push_back(describe(step));
    return steps;
}

using Steps = std::vector<std::string>;

TEST(KeyScript, KeysAndNames) {
    struct Case {
        std::string script;
        Steps steps;
    };
    // "\r\n" yields one Enter while a lone "\n" or "\r" each yield one. "{{" is a literal "{", and
    // a "}" outside a name is literal. Ctrl with a letter of either case gives the letter's place
    // in the alphabet, e.g. Ctrl+Y is 25.
    const Case cases[] = {
        {"aB 1", {"a", "B", " ", "1"}},
        {"a\nb\r\nc\rd", {"a", "#13", "b", "#13", "c", "#13", "d"}},
        {"{{}{{", {"{", "}", "{"}},
        {"{Up}{Down}{Left}{Right}", {"<72>", "<80>", "<75>", "<77>"}},
        {"{Home}{End}{PgUp}{PgDn}{Ins}{Del}", {"<71>", "<79>", "<73>", "<81>", "<82>", "<83>"}},
        {"{F1}{F2}{F9}{F10}", {"<59>", "<60>", "<67>", "<68>"}},
        {"{Enter}{Esc}{Tab}{Backspace}", {"#13", "#27", "#9", "#8"}},
        {"{Shift+Right}{Shift+a}{Shift+Enter}{Shift+{}", {"S:<77>", "S:a", "S:#13", "S:{"}},
        {"a{Pause}{Pause}b", {"a", "-", "-", "b"}},
        {"{up}{shift+f10}", {"<72>", "S:<68>"}},
        {"{Ctrl+A}{Ctrl+Y}{ctrl+z}{Shift+Ctrl+Z}", {"#1", "#25", "#26", "S:#26"}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(parse(c.script), c.steps) << c.script;
}

TEST(KeyScript, UnknownOrUnclosedNameFails) {
    // Each script must throw a Failure naming the key script. The cases are an unknown name, an
    // unclosed or empty name, Shift of a pause, F11, several characters after a prefix, and Ctrl
    // with a non-letter.
    for (std::string script : {"ab{Nope}", "{Up", "{}", "{Shift+}", "{Shift+Pause}", "{F11}",
                               "{Shift+ab}", "{Ctrl+}", "{Ctrl+1}", "{Ctrl+AB}"}) {
        try {
            parse_key_script(script);
            ADD_FAILURE() << "accepted " << script;
        } catch (const Failure& failure) {
            EXPECT_NE(failure.message.find("key script"), std::string::npos) << failure.message;
        }
    }
}

TEST(KeyScript, ErrorNamesTheBadKey) {
    try {
        parse_key_script("ab{Nope}cd");
        FAIL();
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.message, "Unknown key {Nope} in the key script");
    }
}

}  // namespace
