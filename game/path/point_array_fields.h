#pragma once
#include "platform/bezier/point_array.h"
#include "platform/core/field_copy.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/field_reader.h"

// A shared point array in scene files: a list of points, or null for none. A copy of a template
// gets an array of its own, so that a route reversed in play never reverses the template's.
template <>
struct platform::FieldCodec<platform::PointArray> {
    static void Read(const nlohmann::json& j, PointArray& points, LoadContext& ctx) {
        if (j.is_null()) {
            points.reset();
            return;
        }
        std::vector<Vector3> read;
        ReadValue(j, read, ctx);
        points = MakePointArray(std::move(read));
    }
    static nlohmann::ordered_json Write(const PointArray& points) {
        if (!points) return nullptr;
        auto out = nlohmann::ordered_json::array();
        for (Vector3 p : *points) out.push_back(FieldCodec<Vector3>::Write(p));
        return out;
    }
};

template <>
inline void platform::CopyValue<platform::PointArray>(const PointArray& from, PointArray& to,
                                                      const RemapTable&) {
    to = from ? MakePointArray(*from) : nullptr;
}
