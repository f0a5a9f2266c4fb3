#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "platform/core/enum_names.h"
#include "platform/core/field_copy.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/field_reader.h"

namespace platform {

class GameObject;

// What a dump knows: the file ids of the objects it writes, so references can name them.
class WriteContext {
public:
    std::unordered_map<const GameObject*, int64_t> ids;
    // {"ref": ID}, {"ref": ID, "component": "Type"}, {"asset": "path"}, or null for a target
    // the file cannot name (logged).
    nlohmann::ordered_json RefJson(const Object* target) const;
};

template <class T>
nlohmann::ordered_json WriteValue(const T& value, const WriteContext& ctx);

// Writes every field of a type's Fields list, in list order.
class FieldWriter {
public:
    explicit FieldWriter(const WriteContext& ctx) : ctx_(ctx) {}

    template <class T>
    void operator()(const char* name, const T& member) {
        fields_[name] = WriteValue(member, ctx_);
    }
    nlohmann::ordered_json& fields() { return fields_; }

private:
    const WriteContext& ctx_;
    nlohmann::ordered_json fields_ = nlohmann::ordered_json::object();
};

template <class T>
nlohmann::ordered_json WriteValue(const T& value, const WriteContext& ctx) {
    if constexpr (HasFieldCodec<T>) {
        return FieldCodec<T>::Write(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return codec::WriteFloat(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return codec::WriteDouble(static_cast<double>(value));
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (NamedEnum<T>) {
            std::string_view name = EnumToString(value);
            if (!name.empty()) return std::string(name);
        }
        return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (codec::IsVector<T>::value || codec::IsArray<T>::value) {
        auto out = nlohmann::ordered_json::array();
        for (const auto& item : value) out.push_back(WriteValue(item, ctx));
        return out;
    } else if constexpr (IsRef<T>::value) {
        return ctx.RefJson(value.get());
    } else if constexpr (HasFields<T>) {
        FieldWriter writer(ctx);
        const_cast<T&>(value).Fields(writer);  // Fields lists are non-const; writing reads only
        return std::move(writer.fields());
    } else {
        static_assert(sizeof(T) == 0, "no way to write this field type: add a FieldCodec");
    }
}

}  // namespace platform
