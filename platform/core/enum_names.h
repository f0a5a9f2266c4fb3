#pragma once
#include <iterator>
#include <optional>
#include <string_view>

namespace platform {

struct EnumEntry {
    std::string_view name;
    int value;
};

// Specialise with `static constexpr EnumEntry items[] = {{"Idle", 0}, ...};` so that files can
// name the members and the log can print them.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = requires {
    EnumNames<E>::items;
};

template <NamedEnum E>
std::string_view EnumToString(E value) {
    for (const EnumEntry& e : EnumNames<E>::items)
        if (e.value == static_cast<int>(value)) return e.name;
    return {};
}

template <NamedEnum E>
std::optional<E> EnumParse(std::string_view name) {
    for (const EnumEntry& e : EnumNames<E>::items)
        if (e.name == name) return static_cast<E>(e.value);
    return std::nullopt;
}

// The number of members an enumeration declares.
template <NamedEnum E>
constexpr int EnumCount() {
    return static_cast<int>(std::size(EnumNames<E>::items));
}

}  // namespace platform
