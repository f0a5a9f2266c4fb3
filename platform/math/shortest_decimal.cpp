/*
 * Turns a float into text with to_chars, which picks the fewest digits that round-trip, and parses
 * that text back at double precision.
 */
#include "platform/math/shortest_decimal.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/math/decimal_text.h"

namespace platform {

double ShortestDecimal(float v) {
    if (!std::isfinite(v)) return v;
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, v);
    double shortest = v;
    ParseDecimal(std::string_view(text, static_cast<size_t>(written.ptr - text)), shortest);
    return shortest;
}

}  // namespace platform
