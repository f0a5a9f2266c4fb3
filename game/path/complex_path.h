#pragma once
#include <memory>

#include "platform/bezier/bezier_path.h"
#include "platform/bezier/point_array.h"
#include "platform/bezier/vertex_path.h"
#include "platform/core/transform.h"

namespace game {

// A route in both its forms: the raw points somebody laid down and the smooth curve through
// them, sampled for walking by distance. Copies share the arrays and the paths. Consumers test
// `Vertex` to know whether a smooth path is there.
struct ComplexPath {
    std::shared_ptr<platform::BezierPath> Bezier;
    std::shared_ptr<platform::VertexPath> Vertex;
    platform::PointArray OriginalPoints;  // in route order, index 0 first
    platform::Ref<platform::Transform> VertexTransform;
    platform::PointArray tempArray;  // scratch of the rebuilding operations

    // Puts `point` in front of the raw points and rebuilds both smooth forms.
    void AddPointToVertex(platform::Vector3 point);
    // The part of the route still ahead of `atPos`, tied to `transform`: the raw points from the
    // first one that lies further along the curve than `atPos`, smoothed when there are three or
    // more of them.
    ComplexPath GetRemainingPath(platform::Transform* transform, platform::Vector3 atPos);
};

}  // namespace game
