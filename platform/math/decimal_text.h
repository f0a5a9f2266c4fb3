#pragma once
#include <string_view>

namespace platform {

// Reads the whole of `text` as a decimal number the way std::from_chars does (an optional
// '-', digits with an optional point, an optional exponent, or inf / nan; no sign '+', no
// spaces, no hexadecimal), correctly rounded and whatever the C locale. The phone's C++
// library has no floating-point from_chars. False, `out` untouched, for anything else.
bool ParseDecimal(std::string_view text, double& out);

}  // namespace platform
