#pragma once
#include <cstdint>
#include <vector>

#include "platform/bezier/bezier_path.h"
#include "platform/bezier/point_array.h"
#include "platform/core/enum_names.h"
#include "platform/core/object.h"

namespace platform {

class Transform;

// What a distance past either end of a path means.
enum class EndOfPathInstruction : int32_t { Loop = 0, Reverse = 1, Stop = 2 };

// A Bezier path sampled into evenly spaced vertices, tied to a transform: the vertices are local
// to it and the queries below take and give world points through it (a missing transform is
// the world frame). The spacing is the coarsest one whose turn from one segment to the next
// stays within the angle error where the curve bends most, and never closer than the minimum
// vertex distance; the first and last vertex are the path's ends.
class VertexPath {
public:
    VertexPath(const BezierPath& bezier, Transform* transform, float maxAngleError,
               float minVertexDistance);

    // The vertices themselves, not a copy: holders may write corrected depths into them.
    const PointArray& localPoints() const { return localPoints_; }
    int NumPoints() const { return static_cast<int>(localPoints_->size()); }
    float length() const { return length_; }

    Vector3 GetPointAtDistance(float distance, EndOfPathInstruction end) const;
    // The path's time (0 at the start, 1 at the end, in proportion to distance) of the point
    // nearest to a world point.
    float GetClosestTimeOnPath(Vector3 worldPoint) const;

private:
    Vector3 ToWorld(Vector3 local) const;
    PointArray localPoints_;
    std::vector<float> distances_;  // from the start to each vertex
    float length_ = 0;
    Ref<Transform> transform_;
};

}  // namespace platform

template <>
struct platform::EnumNames<platform::EndOfPathInstruction> {
    static constexpr EnumEntry items[] = {{"Loop", 0}, {"Reverse", 1}, {"Stop", 2}};
};
