#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/scene/load_context.h"

namespace platform {

// Specialise for a value type that files hold in a form of its own:
//   static void Read(const nlohmann::json&, T&, LoadContext&);   // ctx.Error on a bad value
//   static nlohmann::ordered_json Write(const T&);
// Types with a Fields list need no codec: they are read and written as JSON objects.
template <class T>
struct FieldCodec;

template <class T>
concept HasFieldCodec = requires(const nlohmann::json& j, T& v, LoadContext& c) {
    FieldCodec<T>::Read(j, v, c);
};

// The checked primitive reads every codec builds on.
namespace codec {
bool ReadBool(const nlohmann::json& j, const LoadContext& ctx);
// A whole number in [min, max]; a fraction or a value out of range is an error.
int64_t ReadInteger(const nlohmann::json& j, int64_t min, int64_t max, const LoadContext& ctx);
uint64_t ReadUnsigned(const nlohmann::json& j, uint64_t max, const LoadContext& ctx);
// Also takes "Infinity", "-Infinity" and "NaN".
double ReadNumber(const nlohmann::json& j, const LoadContext& ctx);
// ReadNumber narrowed to float; a finite number beyond the float range is an error.
float ReadFloat(const nlohmann::json& j, const LoadContext& ctx);
std::string ReadString(const nlohmann::json& j, const LoadContext& ctx);
// An array of numbers with a length in [minCount, maxCount]; returns the length.
size_t ReadFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount,
                  const LoadContext& ctx);
// The shortest decimal that reads back as the same float ("0.3", not "0.30000001").
nlohmann::ordered_json WriteFloat(float v);
// Whole values as integers, infinities and NaN as the texts ReadNumber takes.
nlohmann::ordered_json WriteDouble(double v);
nlohmann::ordered_json WriteFloats(std::initializer_list<float> values);
// A short description of a JSON value for messages: 'a string "abc"', 'an object'.
std::string Describe(const nlohmann::json& j);
}  // namespace codec

template <>
struct FieldCodec<Vector2> {
    static void Read(const nlohmann::json& j, Vector2& v, LoadContext& ctx) {
        float c[2];
        codec::ReadFloats(j, c, 2, 2, ctx);
        v = {c[0], c[1]};
    }
    static nlohmann::ordered_json Write(const Vector2& v) { return codec::WriteFloats({v.x, v.y}); }
};

template <>
struct FieldCodec<Vector3> {
    static void Read(const nlohmann::json& j, Vector3& v, LoadContext& ctx) {
        float c[3];
        codec::ReadFloats(j, c, 3, 3, ctx);
        v = {c[0], c[1], c[2]};
    }
    static nlohmann::ordered_json Write(const Vector3& v) {
        return codec::WriteFloats({v.x, v.y, v.z});
    }
};

template <>
struct FieldCodec<Vector4> {
    static void Read(const nlohmann::json& j, Vector4& v, LoadContext& ctx) {
        float c[4];
        codec::ReadFloats(j, c, 4, 4, ctx);
        v = {c[0], c[1], c[2], c[3]};
    }
    static nlohmann::ordered_json Write(const Vector4& v) {
        return codec::WriteFloats({v.x, v.y, v.z, v.w});
    }
};

template <>
struct FieldCodec<Color> {
    // [r, g, b] keeps alpha at 1.
    static void Read(const nlohmann::json& j, Color& v, LoadContext& ctx) {
        float c[4] = {0, 0, 0, 1};
        codec::ReadFloats(j, c, 3, 4, ctx);
        v = {c[0], c[1], c[2], c[3]};
    }
    static nlohmann::ordered_json Write(const Color& v) {
        return codec::WriteFloats({v.r, v.g, v.b, v.a});
    }
};

template <>
struct FieldCodec<Quaternion> {
    // Files hold Euler angles in degrees.
    static void Read(const nlohmann::json& j, Quaternion& v, LoadContext& ctx) {
        Vector3 e;
        FieldCodec<Vector3>::Read(j, e, ctx);
        v = Quaternion::Euler(e);
    }
    static nlohmann::ordered_json Write(const Quaternion& v) {
        return FieldCodec<Vector3>::Write(v.eulerAngles());
    }
};

template <>
struct FieldCodec<Vector2Int> {
    static void Read(const nlohmann::json& j, Vector2Int& v, LoadContext& ctx);
    static nlohmann::ordered_json Write(const Vector2Int& v) { return {v.x, v.y}; }
};

}  // namespace platform
