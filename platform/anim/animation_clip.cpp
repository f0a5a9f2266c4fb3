/*
 * Samples a curve by finding the key at or before a time and blending toward the next.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>

namespace platform {

namespace {

// The key before the time and how far it is toward the next (0 at the ends).
struct KeySpan {
    size_t key;
    float t;
};

KeySpan Locate(const NodeCurve& curve, float time) {
    const auto& times = curve.times;
    if (time <= times.front()) return {0, 0};
    if (time >= times.back()) return {times.size() - 1, 0};
    // The end checks above keep next between 1 and the last index, so both neighbours exist.
    size_t next =
        static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    float span = times[next] - times[next - 1];
    if (curve.interpolation == CurveInterpolation::Step || span <= 0) return {next - 1, 0};
    // Keys at 1 and 3 sampled at 2.5 give 0.75.
    return {next - 1, (time - times[next - 1]) / span};
}

}  // namespace

Vector3 NodeCurve::SampleVector(float time) const {
    KeySpan s = Locate(*this, time);
    // The last key comes back with t = 0, so returning here also keeps key + 1 inside the array.
    if (s.t == 0) return vectors[s.key];
    return Vector3::LerpUnclamped(vectors[s.key], vectors[s.key + 1], s.t);
}

Quaternion NodeCurve::SampleRotation(float time) const {
    KeySpan s = Locate(*this, time);
    if (s.t == 0) return rotations[s.key];
    return Quaternion::Slerp(rotations[s.key], rotations[s.key + 1], s.t);
}

}  // namespace platform
