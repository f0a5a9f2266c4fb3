#include "platform/math/decimal_text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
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
    // strtod rounds correctly; it reads the C locale's decimal point, so the point is put in
    // as that locale writes it.
    std::string local(text);
    if (const char point = *std::localeconv()->decimal_point; point != '.')
        std::replace(local.begin(), local.end(), '.', point);
    errno = 0;
    char* end = nullptr;
    const double read = std::strtod(local.c_str(), &end);
    if (end != local.c_str() + local.size()) return false;
    // Out of range as from_chars has it: past the largest double, or so small it is zero. A
    // number among the smallest (subnormal) doubles is read, though strtod calls it a range
    // error too. Infinity and NaN asked for by name are no error.
    if (errno == ERANGE && (std::isinf(read) || read == 0)) return false;
    out = read;
    return true;
#endif
}

}  // namespace platform
