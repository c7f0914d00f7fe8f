// The key-script parser on any text: every step is a key of one character, a scan code
// ("\0" and one byte) or a pause; the only failures are an unknown and an unclosed name.
// Input: the script text.
#include <string_view>

#include "fuzz_folder.h"
#include "platform/key_script.h"

namespace {

bool is_key(const KeyPress& key) {
    return key.code.size() == 1 || (key.code.size() == 2 && key.code[0] == '\0');
}

bool expected_failure(const std::string& message) {
    return message.starts_with("Unknown key {") ||
           message.starts_with("Unclosed { in the key script");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const std::vector<ScriptStep> steps = parse_key_script(text);
        require(steps.size() <= text.size(), "every step takes at least one character");
        for (const ScriptStep& step : steps)
            require(!step || is_key(*step), "a step is one key or a pause");
    } catch (const Failure& failure) {
        require(expected_failure(failure.message), "only unknown and unclosed names fail");
    }
    return 0;
}
