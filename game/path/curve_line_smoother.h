#pragma once
#include <memory>
#include <vector>

#include "game/path/complex_path.h"

namespace game {

// Builds the game's smooth paths, every one sampled with the same two values.
class CurveLineSmoother {
public:
    static constexpr float MaxAngleError = 4;         // degrees
    static constexpr float MinVertexDistance = 0.1f;  // world units

    // The value keeps `points` itself as its raw points, not a copy.
    static ComplexPath GetBezierCurvePoints(const platform::PointArray& points,
                                            platform::Transform* t);
    static std::shared_ptr<platform::VertexPath> GetBezierCurvePoints(
        const std::vector<platform::Ref<platform::Transform>>& transforms, platform::Transform* t);
    // The vertex path of `bezier` tied to `t`, with the game's sampling.
    static std::shared_ptr<platform::VertexPath> Sample(const platform::BezierPath& bezier,
                                                        platform::Transform* t);

    // Every input point plus, between neighbours at least two segments apart, curve samples
    // evenly spaced in curve time, so a short polyline reads as a smooth line.
    static std::vector<platform::Vector3> SmoothLine(
        const std::vector<platform::Vector3>& inputPoints, float segmentSize);
};

}  // namespace game
