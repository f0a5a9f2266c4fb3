/*
 * Converts single JSON values to C++ numbers, texts and small vectors and back, refusing what does
 * not fit. Reads test the JSON type before the range and report a mismatch through ctx.Error,
 * which does not return, so code after a check can rely on it. The integer reads share WholeNumber
 * and OutOfRange, ReadFloats builds on ReadFloat and that on ReadNumber, while the float writers
 * end in WriteDouble. No state is kept between calls.
 */
#include "platform/scene/field_codec.h"

#include <cmath>
#include <limits>

#include "platform/math/checked_cast.h"
#include "platform/math/shortest_decimal.h"

namespace platform {

namespace codec {

using nlohmann::json;

std::string Describe(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case json::value_t::string:
            // dump() keeps the quotes, so a message can tell the text "5" from the number 5.
            return "the text " + j.dump();
        case json::value_t::array:
            return "an array of " + std::to_string(j.size());
        case json::value_t::object:
            return "an object";
        default:
            return "the number " + j.dump();
    }
}

bool ReadBool(const json& j, const LoadContext& ctx) {
    if (!j.is_boolean()) ctx.Error("expected true or false, got " + Describe(j));
    return j.get<bool>();
}

namespace {
// A whole number as a double, for range checks that work for every integer width.
double WholeNumber(const json& j, const LoadContext& ctx) {
    if (!j.is_number()) ctx.Error("expected a whole number, got " + Describe(j));
    // Above 2^53 this double may be rounded, so callers fetch stored integers again in their exact
    // type and use the double for floats.
    double d = j.get<double>();
    if (j.is_number_float() && std::floor(d) != d)
        ctx.Error("expected a whole number, got " + Describe(j));
    return d;
}
[[noreturn]] void OutOfRange(const json& j, const std::string& range, const LoadContext& ctx) {
    ctx.Error("the number " + j.dump() + " is out of range (" + range + ")");
}
}  // namespace

int64_t ReadInteger(const json& j, int64_t min, int64_t max, const LoadContext& ctx) {
    double d = WholeNumber(j, ctx);
    std::string range = std::to_string(min) + " to " + std::to_string(max);
    // is_number_integer is true for unsigned values too, so this test must come first; otherwise
    // 2^63 would be fetched as a negative int64. A nonnegative value cannot fall below a min of
    // zero or less, as numeric limits give, so max alone is compared: 300 for an int8_t exceeds
    // 127 and is refused.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > static_cast<uint64_t>(max)) OutOfRange(j, range, ctx);
        return static_cast<int64_t>(j.get<uint64_t>());
    }
    if (j.is_number_integer()) {
        int64_t v = j.get<int64_t>();
        if (v < min || v > max) OutOfRange(j, range, ctx);
        return v;
    }
    // A float with no fraction (3.0): compare as doubles, in the range an int64 can hold.
    if (d < static_cast<double>(min) || d > static_cast<double>(max) || d >= 9.2e18 || d <= -9.2e18)
        OutOfRange(j, range, ctx);
    // INT64_MAX becomes 2^63 as a double, so comparing with max alone would let 2^63 through to an
    // undefined cast; the 9.2e18 cut-off lies just below it.
    return static_cast<int64_t>(d);
}

uint64_t ReadUnsigned(const json& j, uint64_t max, const LoadContext& ctx) {
    double d = WholeNumber(j, ctx);
    std::string range = "0 to " + std::to_string(max);
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > max) OutOfRange(j, range, ctx);
        return j.get<uint64_t>();
    }
    if (j.is_number_integer()) OutOfRange(j, range, ctx);  // a negative integer
    if (d < 0 || d > static_cast<double>(max) || d >= 1.8e19) OutOfRange(j, range, ctx);
    // The 1.8e19 cut-off does the same job below 2^64, which UINT64_MAX rounds up to as a double.
    return static_cast<uint64_t>(d);
}

double ReadNumber(const json& j, const LoadContext& ctx) {
    // JSON has no infinities; files spell them as texts.
    if (j.is_string()) {
        // A text other than these three falls through to the number test and is refused there.
        const auto& s = j.get_ref<const std::string&>();
        if (s == "Infinity") return std::numeric_limits<double>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
        if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
    }
    if (!j.is_number()) ctx.Error("expected a number, got " + Describe(j));
    return j.get<double>();
}

float ReadFloat(const json& j, const LoadContext& ctx) {
    std::optional<float> v = CheckedFloat(ReadNumber(j, ctx));
    if (!v) ctx.Error("the number " + j.dump() + " is too large for a float");
    return *v;
}

std::string ReadString(const json& j, const LoadContext& ctx) {
    if (!j.is_string()) ctx.Error("expected a text, got " + Describe(j));
    return j.get<std::string>();
}

// The caller's buffer must have room for maxCount floats. Items past the returned length stay
// untouched: for a colour, [1, 0.5, 0] returns 3 and leaves the preset alpha of 1.
size_t ReadFloats(const json& j, float* out, size_t minCount, size_t maxCount,
                  const LoadContext& ctx) {
    std::string want = minCount == maxCount
                           ? std::to_string(minCount)
                           : std::to_string(minCount) + " or " + std::to_string(maxCount);
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        ctx.Error("expected an array of " + want + " numbers, got " + Describe(j));
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number())
            ctx.Error("expected an array of " + want + " numbers, item " + std::to_string(i) +
                      " is " + Describe(j[i]));
        out[i] = ReadFloat(j[i], ctx);
    }
    return j.size();
}

nlohmann::ordered_json WriteDouble(double v) {
    // JSON numbers cannot hold NaN or infinities, and nlohmann would print them as null, so they
    // leave as texts.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Below 1e15 a whole double converts to int64 exactly, so 2.0 is written as 2.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return static_cast<int64_t>(v);
    return v;
}

nlohmann::ordered_json WriteFloat(float v) {
    // Plain widening would turn 0.3f into 0.30000001192092896.
    return WriteDouble(ShortestDecimal(v));
}

nlohmann::ordered_json WriteFloats(std::initializer_list<float> values) {
    // Starting from an explicit array makes an empty list come out as [] and not null.
    auto out = nlohmann::ordered_json::array();
    for (float v : values) out.push_back(WriteFloat(v));
    return out;
}

}  // namespace codec

void FieldCodec<Vector2Int>::Read(const nlohmann::json& j, Vector2Int& v, LoadContext& ctx) {
    if (!j.is_array() || j.size() != 2)
        ctx.Error("expected an array of 2 whole numbers, got " + codec::Describe(j));
    constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // The int limits passed as the range make the narrowing cast lossless; 3.0 is accepted, 2.5 is
    // not.
    v.x = static_cast<int>(codec::ReadInteger(j[0], lo, hi, ctx));
    v.y = static_cast<int>(codec::ReadInteger(j[1], lo, hi, ctx));
}

}  // namespace platform
