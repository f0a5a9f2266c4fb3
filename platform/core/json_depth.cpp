/*
 * Walks the text once, counting brackets outside strings, and stops at the first one past the
 * limit; it does not check that they match.
 */
#include "platform/core/json_depth.h"

namespace platform {

std::string JsonDepth::Check(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character, a quote or a backslash among them
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The 64th open bracket passes and the 65th returns; the byte position counts from
            // one.
            if (++depth > kMax)
                return "nests arrays and objects more than " + std::to_string(kMax) +
                       " deep (at byte " + std::to_string(i + 1) + ")";
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return {};
}

}  // namespace platform
