/*
 * Reads JSON into C++ fields by their type. A type's Fields list calls FieldReader once per field;
 * it looks up the key and hands the value to ReadValue, which picks a reader at compile time.
 * Nested objects get a FieldReader of their own, and vectors and arrays call ReadValue per item,
 * so the recursion follows the shape of the data. References go through ReadRef. For strict
 * reading, CheckAllUsed must follow Fields on the same reader.
 */
#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/enum_names.h"
#include "platform/core/field_copy.h"
#include "platform/core/game_object.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/resources.h"

namespace platform {

// Declared ahead because FieldReader calls it, while its definition needs the complete FieldReader
// for nested objects.
template <class T>
void ReadValue(const nlohmann::json& j, T& value, LoadContext& ctx);

// Fills the fields a JSON object names; a type's Fields list drives it. Strict: a key that no
// field takes is an error (CheckAllUsed), a field the object leaves out keeps its value.
class FieldReader {
public:
    // Keeps references to both arguments, so they must outlive the reader.
    FieldReader(const nlohmann::json& fields, LoadContext& ctx);

    template <class T>
    void operator()(const char* name, T& member) {
        // The pointer itself is stored, so the name must live until CheckAllUsed; the string
        // literals in Fields lists do.
        visited_.push_back(name);
        auto it = fields_.find(name);
        if (it == fields_.end()) return;
        // Named so that it lasts through ReadValue; an unnamed temporary would be destroyed before
        // the read starts.
        LoadContext::Place place(ctx_, LoadContext::PartKind::Field, name);
        ReadValue(*it, member, ctx_);
    }
    // The read function made by RegisterComponent runs Fields alone, so whoever builds that reader
    // makes this call.
    void CheckAllUsed() const;

private:
    const nlohmann::json& fields_;
    LoadContext& ctx_;
    std::vector<const char*> visited_;
};

namespace codec {

// {"ref": ID} with optional "component" and "path" (a descendant of that object), or
// {"asset": "path"}.
struct RefTarget {
    int64_t id = 0;
    std::string component;
    std::string path;
    std::string asset;
};
RefTarget ParseRef(const nlohmann::json& j, const LoadContext& ctx);
// The object a reference names: by file id, or the root of a template asset.
GameObject* ResolveRefObject(const RefTarget& parsed, LoadContext& ctx);
// The first component of the registered type of that name on the object.
Component* FindComponentNamed(GameObject* go, const std::string& typeName, const LoadContext& ctx);
[[noreturn]] void WrongComponent(GameObject* go, const LoadContext& ctx);
void CheckArrayLength(const nlohmann::json& j, size_t length, const LoadContext& ctx);
void CheckArray(const nlohmann::json& j, const LoadContext& ctx);
void CheckObject(const nlohmann::json& j, const LoadContext& ctx);
// Enum members by name; numbers must name a member too.
int ReadEnum(const nlohmann::json& j, const EnumEntry* items, size_t count, const LoadContext& ctx);

template <class>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class>
struct IsArray : std::false_type {};
template <class T, size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

// Null clears the reference, unlike a missing key, which leaves the field as it was. Otherwise the
// field's type decides what is stored: the object itself, its transform, one of its components or
// a loaded asset.
template <class T>
void ReadRef(const nlohmann::json& j, Ref<T>& ref, LoadContext& ctx) {
    if (j.is_null()) {
        ref = nullptr;
        return;
    }
    RefTarget parsed = ParseRef(j, ctx);
    if constexpr (std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>) {
        GameObject* go = ResolveRefObject(parsed, ctx);
        if constexpr (std::is_same_v<T, GameObject>) {
            ref = go;
        } else if constexpr (std::is_same_v<T, Transform>) {
            ref = go->transform();
        } else {
            // Without a name the field's own type selects the component; a name singles one out
            // where several would fit.
            Component* c = parsed.component.empty() ? go->template GetComponent<T>()
                                                    : FindComponentNamed(go, parsed.component, ctx);
            // dynamic_cast passes null through, so the one test below covers both a component that
            // was not found and a named one of an unsuitable type.
            T* target = dynamic_cast<T*>(c);
            if (!target) WrongComponent(go, ctx);
            ref = target;
        }
    } else {
        static_assert(std::is_base_of_v<Object, T>, "Ref fields point at objects");
        // Types that are neither GameObject nor a component are loaded by path, so an id reference
        // has no meaning for them.
        if (parsed.asset.empty()) ctx.Error("an asset field takes {\"asset\": path}");
        std::string error;
        T* asset = Resources::Load<T>(parsed.asset, &error);
        if (!asset) ctx.Error(error);
        ref = asset;
    }
}

}  // namespace codec

template <class T>
void ReadValue(const nlohmann::json& j, T& value, LoadContext& ctx) {
    using namespace codec;
    // Branch order matters. A codec wins over a Fields list, and bool must precede the integers
    // because it is itself an unsigned integral type: ReadUnsigned would refuse true.
    if constexpr (HasFieldCodec<T>) {
        FieldCodec<T>::Read(j, value, ctx);
    } else if constexpr (std::is_same_v<T, bool>) {
        value = ReadBool(j, ctx);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        value = static_cast<T>(
            ReadInteger(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), ctx));
    } else if constexpr (std::is_integral_v<T>) {
        // The field's own limits set the range, so the cast cannot wrap: 256 for a uint8_t is
        // above 255 and is an error.
        value = static_cast<T>(ReadUnsigned(j, std::numeric_limits<T>::max(), ctx));
    } else if constexpr (std::is_same_v<T, float>) {
        value = ReadFloat(j, ctx);
    } else if constexpr (std::is_floating_point_v<T>) {
        value = static_cast<T>(ReadNumber(j, ctx));
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (NamedEnum<T>) {
            value = static_cast<T>(
                ReadEnum(j, std::begin(EnumNames<T>::items), std::size(EnumNames<T>::items), ctx));
        } else {
            using U = std::underlying_type_t<T>;
            // An enum without names is read as its underlying integer, checked for range but not
            // against its members.
            U raw{};
            ReadValue(j, raw, ctx);
            value = static_cast<T>(raw);
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        value = ReadString(j, ctx);
    } else if constexpr (IsVector<T>::value) {
        CheckArray(j, ctx);
        // Resizing keeps the existing items, and they are read over in place. With two objects
        // already present and three in the file, the first two keep fields the file omits and the
        // third starts from its defaults.
        value.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            LoadContext::Place place(ctx, LoadContext::PartKind::Index, std::to_string(i));
            ReadValue(j[i], value[i], ctx);
        }
    } else if constexpr (IsArray<T>::value) {
        // A std::array cannot change size, so the length must match exactly.
        CheckArrayLength(j, value.size(), ctx);
        for (size_t i = 0; i < value.size(); ++i) {
            LoadContext::Place place(ctx, LoadContext::PartKind::Index, std::to_string(i));
            ReadValue(j[i], value[i], ctx);
        }
    } else if constexpr (IsRef<T>::value) {
        ReadRef(j, value, ctx);
    } else if constexpr (HasFields<T>) {
        CheckObject(j, ctx);
        // A fresh reader keeps this object's visited names apart from its parent's, so an equal
        // key at another level does not hide an unknown one.
        FieldReader reader(j, ctx);
        value.Fields(reader);
        reader.CheckAllUsed();
    } else {
        // The condition depends on T, so it fires just when an unsupported type is instantiated.
        static_assert(sizeof(T) == 0, "no way to read this field type: add a FieldCodec");
    }
}

}  // namespace platform
