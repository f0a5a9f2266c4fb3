#pragma once
#include <string>
#include <string_view>

namespace platform {

// JSON from outside is copied, compared, printed and read into records by recursive code (the
// JSON library's and the field readers'), so text nesting arrays and objects a hundred thousand
// deep would overflow a thread's stack. Every reader checks its text here before parsing it.
// No file or value of the game nests past a dozen levels.
struct JsonDepth {
    static constexpr int kMax = 64;
    // Empty when the text nests at most kMax arrays and objects deep (brackets inside strings do
    // not count); otherwise the reason, for the caller to put after the text's source:
    // "nests arrays and objects more than 64 deep (at byte 812)".
    static std::string Check(std::string_view text);
};

}  // namespace platform
