#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/enum_names.h"
#include "platform/core/object.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace platform {

// Which part of a node's local pose a curve drives.
enum class CurveProperty { Position, Rotation, Scale };
enum class CurveInterpolation { Linear, Step };

template <>
struct EnumNames<CurveProperty> {
    static constexpr EnumEntry items[] = {{"Position", 0}, {"Rotation", 1}, {"Scale", 2}};
};
template <>
struct EnumNames<CurveInterpolation> {
    static constexpr EnumEntry items[] = {{"Linear", 0}, {"Step", 1}};
};

// One animated property of one node. The node is found by its path of names below the
// animator's object ("body/arm_r/hand_r"; empty for the animator's own object). Rotation keys
// are quaternions (x, y, z, w); position and scale keys use x, y, z. Keys are in time order.
struct NodeCurve {
    std::string path;
    CurveProperty property = CurveProperty::Position;
    CurveInterpolation interpolation = CurveInterpolation::Linear;
    std::vector<float> times;
    std::vector<Vector3> vectors;       // Position and Scale keys
    std::vector<Quaternion> rotations;  // Rotation keys

    // The value at a time in seconds; before the first key and after the last the end keys
    // hold. Rotations turn the short way between keys. The curve must have keys.
    Vector3 SampleVector(float time) const;
    Quaternion SampleRotation(float time) const;
    // How many keys of the property's kind it holds (as many as times, in a sound curve).
    size_t KeyCount() const {
        return property == CurveProperty::Rotation ? rotations.size() : vectors.size();
    }
};

// A named set of node curves, in seconds from 0 to `length`, in the engine's world frame
// (glTF animations are mirrored into it as their meshes are).
class AnimationClip : public Object {
public:
    float length = 0;
    std::vector<NodeCurve> curves;
};

// Every clip of one model file, by name: what Resources loads for a .gltf or .glb path when
// the asked type is AnimationClipSet.
class AnimationClipSet : public Object {
public:
    std::vector<std::unique_ptr<AnimationClip>> clips;
    const AnimationClip* Find(const std::string& clipName) const {
        for (const auto& c : clips)
            if (c->name == clipName) return c.get();
        return nullptr;
    }
};

}  // namespace platform
