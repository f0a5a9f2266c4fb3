#include "platform/math/decimal_text.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace platform {

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The length of the digits at `at`.
size_t Digits(std::string_view text, size_t at) {
    size_t n = 0;
    while (at + n < text.size() && IsDigit(text[at + n])) ++n;
    return n;
}

bool IsDecimal(std::string_view text) {
    size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    std::string_view rest = text.substr(at);
    if (rest == "inf" || rest == "infinity" || rest == "nan") return true;
    size_t whole = Digits(text, at);
    at += whole;
    size_t fraction = 0;
    if (at < text.size() && text[at] == '.') fraction = Digits(text, ++at);
    at += fraction;
    if (whole + fraction == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        size_t exponent = Digits(text, at);
        if (exponent == 0) return false;
        at += exponent;
    }
    return at == text.size();
}

}  // namespace

bool ParseDecimal(std::string_view text, double& out) {
    if (!IsDecimal(text)) return false;
#if __cpp_lib_to_chars >= 201611L
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
#else
    std::string_view rest = text.substr(text[0] == '-' ? 1 : 0);
    if (rest[0] == 'i' || rest[0] == 'n') {
        double special = rest[0] == 'i' ? std::numeric_limits<double>::infinity()
                                        : std::numeric_limits<double>::quiet_NaN();
        out = text[0] == '-' ? -special : special;
        return true;
    }
    // The stream's number reading under the classic locale rounds correctly (it is strtod
    // underneath) and cannot be led astray by a locale whose decimal point is a comma.
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double read = 0;
    in >> read;
    // A number past the double's range reads as a failure here; from_chars calls it out of
    // range, which is a refusal too.
    if (in.fail()) return false;
    out = read;
    return true;
#endif
}

}  // namespace platform
