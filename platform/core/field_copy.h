#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/type_registry.h"

namespace platform {

template <class T>
void CopyValue(const T& from, T& to, const RemapTable& remap);
template <class T>
void CopyValue(const std::vector<T>& from, std::vector<T>& to, const RemapTable& remap);
template <class T, size_t N>
void CopyValue(const std::array<T, N>& from, std::array<T, N>& to, const RemapTable& remap);

// Walks the fields of the copy and takes each value from the same place in the original,
// so a type's one field list serves copying as it serves loading.
struct CopyVisitor {
    const std::byte* from;
    std::byte* to;
    const RemapTable& remap;

    template <class T>
    void operator()(const char*, T& member) {
        auto offset = reinterpret_cast<std::byte*>(&member) - to;
        CopyValue(*reinterpret_cast<const T*>(from + offset), member, remap);
    }
};

template <class T>
concept HasFields = requires(T& t, CopyVisitor& v) {
    t.Fields(v);
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
void CopyValue(const T& from, T& to, const RemapTable& remap) {
    if constexpr (IsRef<T>::value) {
        // A reference into the copied tree follows the copy; one outside it stays.
        auto* target = from.get();
        Object* mapped = target ? remap.Find(target) : nullptr;
        using Target = std::remove_reference_t<decltype(*from.get())>;
        to = mapped ? T(dynamic_cast<Target*>(mapped)) : from;
    } else if constexpr (HasFields<T>) {
        CopyVisitor v{reinterpret_cast<const std::byte*>(&from), reinterpret_cast<std::byte*>(&to),
                      remap};
        to.Fields(v);
    } else {
        to = from;
    }
}

template <class T>
void CopyValue(const std::vector<T>& from, std::vector<T>& to, const RemapTable& remap) {
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) CopyValue(from[i], to[i], remap);
}

template <class T, size_t N>
void CopyValue(const std::array<T, N>& from, std::array<T, N>& to, const RemapTable& remap) {
    for (size_t i = 0; i < N; ++i) CopyValue(from[i], to[i], remap);
}

}  // namespace platform
