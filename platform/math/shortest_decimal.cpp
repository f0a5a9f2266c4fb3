/*
 * Prints the float with to_chars, whose default output is the shortest that round-trips, then
 * parses that text as a double.
 */
#include "platform/math/shortest_decimal.h"

#include <charconv>
#include <cmath>

namespace platform {

double ShortestDecimal(float v) {
    if (!std::isfinite(v)) return v;
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, v);
    double shortest = v;
    std::from_chars(text, written.ptr, shortest);
    return shortest;
}

}  // namespace platform
