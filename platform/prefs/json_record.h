#pragma once
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math/shortest_decimal.h"

// Plain records saved as JSON text: the fields a record lists in Fields(v), in that order, with
// no white space. Reading is tolerant, since the text comes from an older version or a damaged
// store: unknown keys are ignored, and a missing or mistyped field reads as 0, false or empty.
namespace platform {

namespace json_record {

template <class T>
struct IsSequence : std::false_type {};
template <class T>
struct IsSequence<std::vector<T>> : std::true_type {};
template <class T, size_t N>
struct IsSequence<std::array<T, N>> : std::true_type {};

struct Probe {
    template <class V>
    void operator()(const char*, V&) {}
};
template <class T>
concept Record = requires(T& t, Probe& p) {
    t.Fields(p);
};

std::string Dump(const nlohmann::ordered_json& value);
// False, with a log line naming the source, when the text is not one JSON object.
bool Parse(std::string_view text, std::string_view source, nlohmann::json& out);
void LogMistyped(std::string_view source, const std::string& path);

template <class V>
nlohmann::ordered_json Write(const V& value);

struct Writer {
    nlohmann::ordered_json& out;
    template <class V>
    void operator()(const char* name, V& member) {
        out[name] = Write(member);
    }
};

template <class V>
nlohmann::ordered_json Write(const V& value) {
    if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, std::string>) {
        return value;
    } else if constexpr (std::is_enum_v<V>) {
        return static_cast<std::underlying_type_t<V>>(value);
    } else if constexpr (std::is_same_v<V, float>) {
        return ShortestDecimal(value);  // 0.1f reads "0.1" and comes back the same
    } else if constexpr (std::is_arithmetic_v<V>) {
        return value;
    } else if constexpr (IsSequence<V>::value) {
        auto out = nlohmann::ordered_json::array();
        for (const auto& item : value) out.push_back(Write<typename V::value_type>(item));
        return out;
    } else {
        static_assert(Record<V>, "a record field must be a value, a list or a record");
        auto out = nlohmann::ordered_json::object();
        Writer writer{out};
        const_cast<V&>(value).Fields(writer);  // the writer only reads
        return out;
    }
}

// Sets every field to 0, false or empty, nested records included.
struct Clearer {
    template <class V>
    void operator()(const char*, V& member) {
        Clear(member);
    }
    template <class V>
    static void Clear(V& value) {
        if constexpr (Record<V>) {
            Clearer c;
            value.Fields(c);
        } else if constexpr (IsSequence<V>::value) {
            if constexpr (std::is_same_v<V, std::vector<typename V::value_type>>)
                value.clear();
            else
                for (auto& item : value) Clear(item);
        } else {
            value = V{};
        }
    }
};

template <class N>
bool ReadInteger(const nlohmann::json& in, N& out) {
    if (in.is_number_unsigned()) {
        auto v = in.get<unsigned long long>();
        if (v > static_cast<unsigned long long>(std::numeric_limits<N>::max())) return false;
        out = static_cast<N>(v);
        return true;
    }
    if (!in.is_number_integer()) return false;
    auto v = in.get<long long>();
    if constexpr (std::is_unsigned_v<N>) {
        if (v < 0 || static_cast<unsigned long long>(v) > std::numeric_limits<N>::max())
            return false;
    } else {
        if (v < std::numeric_limits<N>::min() || v > std::numeric_limits<N>::max()) return false;
    }
    out = static_cast<N>(v);
    return true;
}

// Whether v rounds to a finite V (or is infinite already); the shortest text of FLT_MAX reads
// back a little above it.
template <class V>
bool FitsIn(double v) {
    if constexpr (std::is_same_v<V, float>)
        return !std::isfinite(v) ||
               std::fabs(v) < static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);
    return true;
}

template <class V>
void Read(const nlohmann::json& in, V& out, std::string_view source, const std::string& path);

struct Reader {
    const nlohmann::json& in;
    std::string_view source;
    std::string prefix;  // where this record sits in the text, for the log
    template <class V>
    void operator()(const char* name, V& member) {
        auto it = in.find(name);
        if (it != in.end()) Read(*it, member, source, prefix + name);
    }
};

// Reads one value; a value of the wrong type leaves the (cleared) target as it is, logged.
template <class V>
void Read(const nlohmann::json& in, V& out, std::string_view source, const std::string& path) {
    bool ok = true;
    if constexpr (std::is_same_v<V, bool>) {
        ok = in.is_boolean();
        if (ok) out = in.get<bool>();
    } else if constexpr (std::is_same_v<V, std::string>) {
        ok = in.is_string();
        if (ok) out = in.get<std::string>();
    } else if constexpr (std::is_enum_v<V>) {
        std::underlying_type_t<V> raw{};
        ok = ReadInteger(in, raw);
        if (ok) out = static_cast<V>(raw);
    } else if constexpr (std::is_integral_v<V>) {
        ok = ReadInteger(in, out);
    } else if constexpr (std::is_floating_point_v<V>) {
        double v = in.is_number() ? in.get<double>() : 0.0;
        ok = in.is_number() && FitsIn<V>(v);
        if (ok) out = static_cast<V>(v);
    } else if constexpr (IsSequence<V>::value) {
        ok = in.is_array();
        if (ok) {
            // A bad item stays in its place as 0: lists are often indexed by id.
            size_t count = in.size();
            if constexpr (std::is_same_v<V, std::vector<typename V::value_type>>)
                out.resize(count);
            else
                count = std::min(count, out.size());
            for (size_t i = 0; i < count; ++i) {
                typename V::value_type item{};
                Clearer::Clear(item);
                Read(in[i], item, source, path + "[" + std::to_string(i) + "]");
                out[i] = std::move(item);
            }
        }
    } else {
        ok = in.is_object();
        if (ok) {
            Reader reader{in, source, path + "."};
            out.Fields(reader);
        }
    }
    if (!ok) LogMistyped(source, path);
}

}  // namespace json_record

template <json_record::Record T>
std::string ToJson(const T& record) {
    return json_record::Dump(json_record::Write(record));
}

// Fills record from text; returns false, with the record cleared, when the text is no JSON
// object. source names where the text came from in log lines.
template <json_record::Record T>
bool FromJson(std::string_view text, T& record, std::string_view source = "JSON record") {
    json_record::Clearer::Clear(record);
    nlohmann::json parsed;
    if (!json_record::Parse(text, source, parsed)) return false;
    json_record::Reader reader{parsed, source, {}};
    record.Fields(reader);
    return true;
}

}  // namespace platform
