/*
 * Samples a Bezier curve once, at construction, and answers distance and nearest-point queries
 * from the samples. The constructor flattens the curve into a fine polyline in double precision,
 * measures its length and sharpest bend, derives a segment count from them and interpolates float
 * vertices at equal distances. Queries then work in local space and cross the transform on the way
 * in or out. localPoints_ and distances_ run in parallel, so both must keep the same size. Lengths
 * stay as first measured, even if a holder of the shared points later moves them.
 */
#include "platform/bezier/vertex_path.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "platform/core/transform.h"
#include "platform/math/checked_cast.h"

namespace platform {

namespace {

// The curve is measured in double precision: bends are judged over very short steps, where
// float differences of points several units from the origin would be mostly rounding.
struct Polyline {
    std::vector<glm::dvec3> points;
    std::vector<double> distances;  // from the start
};

glm::dvec3 ToDouble(Vector3 p) {
    return {p.x, p.y, p.z};
}

glm::dvec3 Evaluate(const BezierPath::Segment& s, double t) {
    double u = 1 - t;
    return u * u * u * ToDouble(s[0]) + 3 * u * u * t * ToDouble(s[1]) +
           3 * u * t * t * ToDouble(s[2]) + t * t * t * ToDouble(s[3]);
}

// A polyline whose steps are short enough (a tenth of the vertex spacing floor) that its length
// and bends stand for the curve's.
Polyline Flatten(const BezierPath& bezier, float minVertexDistance) {
    constexpr int kMaxStepsPerSegment = 20000;
    // The lower bound keeps the step above zero when the vertex distance is 0. A distance of 0.5
    // gives a step of 0.05.
    const double step = std::max(static_cast<double>(minVertexDistance) / 10, 1e-4);
    Polyline line;
    if (bezier.NumAnchors() == 0) return line;
    line.points.push_back(ToDouble(bezier.GetAnchor(0)));
    for (int i = 0; i < bezier.NumSegments(); ++i) {
        BezierPath::Segment s = bezier.GetPointsInSegment(i);
        // The control polygon is never shorter than its curve, so dividing its length by the step
        // gives enough steps on average without measuring the curve first. A polygon of length 3
        // with step 0.05 takes about 60 steps, unless the cap cuts in.
        double net = glm::length(ToDouble(s[1]) - ToDouble(s[0])) +
                     glm::length(ToDouble(s[2]) - ToDouble(s[1])) +
                     glm::length(ToDouble(s[3]) - ToDouble(s[2]));
        int steps = std::clamp(SaturatingCast<int>(std::ceil(net / step)), 1, kMaxStepsPerSegment);
        // Starts at 1 because the segment's first point is already there as the end of the one
        // before.
        for (int j = 1; j <= steps; ++j) line.points.push_back(Evaluate(s, double(j) / steps));
    }
    line.distances.push_back(0);
    for (size_t i = 1; i < line.points.size(); ++i)
        line.distances.push_back(line.distances.back() +
                                 glm::length(line.points[i] - line.points[i - 1]));
    return line;
}

// The sharpest turn per unit of length anywhere on the polyline, in radians.
double SharpestBend(const Polyline& line) {
    double sharpest = 0, previousLength = 0;
    glm::dvec3 previousDirection{};
    for (size_t i = 1; i < line.points.size(); ++i) {
        glm::dvec3 step = line.points[i] - line.points[i - 1];
        double length = glm::length(step);
        // Coincident points have no direction. Skipping them keeps the last real direction, so a
        // turn across them is still measured.
        if (length < 1e-12) continue;
        glm::dvec3 direction = step / length;
        if (previousLength > 0) {
            // Rounding can push the dot product of two unit vectors just past 1, where acos would
            // return NaN.
            double turn = std::acos(std::clamp(glm::dot(previousDirection, direction), -1.0, 1.0));
            // The turn is spread over half of each neighbouring step: 0.1 radians between steps of
            // 0.04 and 0.06 gives 2 radians per unit.
            sharpest = std::max(sharpest, turn / ((previousLength + length) / 2));
        }
        previousDirection = direction;
        previousLength = length;
    }
    return sharpest;
}

// Takes the smaller of what the bend asks for and what the spacing allows. Length 10, bend 0.5 and
// an error of 5 degrees ask for 58 segments, but a vertex distance of 0.25 allows 40, so 40 it is.
// A straight or very short path still gets one segment.
int SegmentCount(double length, double sharpestBend, float maxAngleError, float minVertexDistance) {
    constexpr double kMostSegments = 1e6;
    double mostByDistance =
        minVertexDistance > 0 ? std::floor(length / minVertexDistance) : kMostSegments;
    double turnPerSegment = static_cast<double>(maxAngleError) * 3.14159265358979323846 / 180;
    double wanted = sharpestBend > 0 && turnPerSegment > 0
                        ? std::ceil(length * sharpestBend / turnPerSegment)
                        : 1;
    return static_cast<int>(std::clamp(std::min(wanted, mostByDistance), 1.0, kMostSegments));
}

Vector3 ToFloat(glm::dvec3 p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

}  // namespace

VertexPath::VertexPath(const BezierPath& bezier, Transform* transform, float maxAngleError,
                       float minVertexDistance)
    : localPoints_(MakePointArray()), transform_(transform) {
    Polyline line = Flatten(bezier, minVertexDistance);
    std::vector<Vector3>& points = *localPoints_;
    // With no anchors or just one there is nothing to measure. length_ stays 0, which the queries
    // test before they divide by it.
    if (line.points.size() < 2) {
        for (glm::dvec3 p : line.points) points.push_back(ToFloat(p));
        distances_.assign(points.size(), 0);
        return;
    }
    const double total = line.distances.back();
    const int segments = SegmentCount(total, SharpestBend(line), maxAngleError, minVertexDistance);
    points.reserve(static_cast<size_t>(segments) + 1);
    // Distances grow with k, so j only moves forward and one pass over the polyline serves all
    // vertices. It stops one short of the last point to keep j + 1 valid.
    size_t j = 0;
    for (int k = 0; k < segments; ++k) {
        double at = total * k / segments;
        while (j + 2 < line.points.size() && line.distances[j + 1] < at) ++j;
        double span = line.distances[j + 1] - line.distances[j];
        double t = span > 0 ? (at - line.distances[j]) / span : 0;
        points.push_back(ToFloat(line.points[j] + (line.points[j + 1] - line.points[j]) * t));
        distances_.push_back(static_cast<float>(at));
    }
    // Copied rather than interpolated, so that the path ends exactly on the last anchor.
    points.push_back(ToFloat(line.points.back()));
    length_ = static_cast<float>(total);
    distances_.push_back(length_);
}

Vector3 VertexPath::ToWorld(Vector3 local) const {
    return transform_ ? transform_->TransformPoint(local) : local;
}

Vector3 VertexPath::GetPointAtDistance(float distance, EndOfPathInstruction end) const {
    const std::vector<Vector3>& points = *localPoints_;
    if (points.empty()) return ToWorld(Vector3::zero());
    if (!(length_ > 0)) return ToWorld(points.front());
    switch (end) {
        case EndOfPathInstruction::Loop:
            // floor rounds down for negatives too: on a path of length 10, 23 becomes 3 and -2
            // becomes 8.
            distance -= std::floor(distance / length_) * length_;
            break;
        case EndOfPathInstruction::Reverse: {
            // A round is there and back, so on a path of length 10 a distance of 13 comes out as 7
            // and 23 as 3.
            float inRound = distance - std::floor(distance / (2 * length_)) * 2 * length_;
            distance = inRound > length_ ? 2 * length_ - inRound : inRound;
            break;
        }
        case EndOfPathInstruction::Stop:
            distance = std::clamp(distance, 0.0f, length_);
            break;
    }
    // Leaving the first and last entries out of the search keeps i and i + 1 within the array.
    // With distances 0, 2, 4 and 6, a distance of 6 gives i = 2 and t = 1.
    auto next = std::upper_bound(distances_.begin() + 1, distances_.end() - 1, distance);
    size_t i = static_cast<size_t>(next - distances_.begin()) - 1;
    float span = distances_[i + 1] - distances_[i];
    float t = span > 0 ? std::clamp((distance - distances_[i]) / span, 0.0f, 1.0f) : 0;
    return ToWorld(Vector3::LerpUnclamped(points[i], points[i + 1], t));
}

float VertexPath::GetClosestTimeOnPath(Vector3 worldPoint) const {
    const std::vector<Vector3>& points = *localPoints_;
    if (points.size() < 2 || !(length_ > 0)) return 0;
    Vector3 p = transform_ ? transform_->InverseTransformPoint(worldPoint) : worldPoint;
    float best = INFINITY, bestDistance = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vector3 along = points[i + 1] - points[i];
        float span = Vector3::Dot(along, along);
        // Projects the point onto the segment's line and clamps to its ends; a segment of zero
        // length counts as its first point.
        float t = span > 0 ? std::clamp(Vector3::Dot(p - points[i], along) / span, 0.0f, 1.0f) : 0;
        float gap = (points[i] + along * t - p).sqrMagnitude();
        // The strict comparison lets the earliest segment win a tie.
        if (gap < best) {
            best = gap;
            bestDistance = distances_[i] + (distances_[i + 1] - distances_[i]) * t;
        }
    }
    return bestDistance / length_;
}

}  // namespace platform
