/*
 * Turns the animations of a glTF file into engine clips, with one curve for each channel that
 * moves, turns or scales a node. LoadGltfClips parses the file, finds each node's parent and hands
 * the channels to ReadChannel, which checks them, reads their times and values and mirrors them
 * into the engine's frame. Cubic channels pass through SampleCubic first, while still in the
 * file's frame, so the later steps treat them as linear keys. One bad channel fails the whole
 * load.
 */
#include "platform/render/gltf_clips.h"

#include <cmath>

#include "platform/render/gltf_file.h"

namespace platform {

namespace {

// Linear keys per cubic segment: close enough for the game's short, smooth motions.
constexpr int kCubicSamples = 8;

// One channel's keys in the file's frame, `width` floats per key (4 for rotations).
struct Keys {
    // Values lie flat: key i starts at i * width, except in cubic input, where each key holds
    // three groups of that width.
    std::vector<float> times, values;
    int width = 3;
};

// Hermite curves through the keys' values with their in and out tangents, cut into linear keys.
Keys SampleCubic(const Keys& cubic) {
    // n keys become (n - 1) * 8 + 1. Two keys at 0 s and 1 s give 0, 0.125 and so on up to 0.875,
    // then 1.
    Keys out;
    out.width = cubic.width;
    auto w = static_cast<size_t>(cubic.width);
    // A cubic key stores its in tangent, value and out tangent in that order, as parts 0, 1 and 2.
    // With width 3, the value of key 2 starts at (2 * 3 + 1) * 3 = 21.
    auto at = [&](size_t key, size_t part, size_t c) {
        return cubic.values[(key * 3 + part) * w + c];
    };
    size_t n = cubic.times.size();
    for (size_t k = 0; k < n; ++k) {
        // The last key starts no segment, so it is written once with s = 0, which leaves its value
        // unchanged and never reads a key after it.
        int steps = k + 1 < n ? kCubicSamples : 1;
        float dt = k + 1 < n ? cubic.times[k + 1] - cubic.times[k] : 0;
        for (int i = 0; i < steps; ++i) {
            float s = static_cast<float>(i) / kCubicSamples, s2 = s * s, s3 = s2 * s;
            out.times.push_back(cubic.times[k] + s * dt);
            for (size_t c = 0; c < w; ++c) {
                float v = (2 * s3 - 3 * s2 + 1) * at(k, 1, c);
                // Tangents are per second, so dt scales them to the segment. At s = 0.5 the two
                // values weigh 0.5 each and the tangents 0.125 * dt and -0.125 * dt.
                if (steps > 1)
                    v += (s3 - 2 * s2 + s) * dt * at(k, 2, c) +
                         (-2 * s3 + 3 * s2) * at(k + 1, 1, c) + (s3 - s2) * dt * at(k + 1, 0, c);
                out.values.push_back(v);
            }
        }
    }
    return out;
}

// The error string must be empty on entry, because after each read it alone decides whether the
// read failed.
bool ReadChannel(const tinygltf::Model& model, const tinygltf::Animation& anim,
                 const tinygltf::AnimationChannel& channel, const std::vector<int>& parents,
                 NodeCurve& curve, std::string& error) {
    if (channel.target_node < 0 || channel.target_node >= static_cast<int>(model.nodes.size())) {
        error = "targets a missing node";
        return false;
    }
    if (channel.sampler < 0 || channel.sampler >= static_cast<int>(anim.samplers.size())) {
        error = "names a missing sampler";
        return false;
    }
    const std::string& target = channel.target_path;
    if (target == "translation")
        curve.property = CurveProperty::Position;
    else if (target == "rotation")
        curve.property = CurveProperty::Rotation;
    else if (target == "scale")
        curve.property = CurveProperty::Scale;
    else {
        error = "drives \"" + target + "\", not a node's translation, rotation or scale";
        return false;
    }
    curve.path = gltf::NodePath(model, parents, channel.target_node);
    const tinygltf::AnimationSampler& sampler = anim.samplers[static_cast<size_t>(channel.sampler)];
    Keys keys;
    keys.width = curve.property == CurveProperty::Rotation ? 4 : 3;
    keys.times = gltf::ReadFloats(model, sampler.input, 1, error);
    if (!error.empty()) return false;
    keys.values = gltf::ReadFloats(model, sampler.output, keys.width, error);
    if (!error.empty()) return false;
    // Equal times are refused along with falling ones, so dt in SampleCubic stays above zero. The
    // first key may come later than 0.
    for (size_t i = 0; i < keys.times.size(); ++i)
        if (!std::isfinite(keys.times[i]) || keys.times[i] < 0 ||
            (i > 0 && keys.times[i] <= keys.times[i - 1])) {
            error = "has key times that are not rising from 0";
            return false;
        }
    bool cubic = sampler.interpolation == "CUBICSPLINE";
    // Five cubic rotation keys need 5 * 4 * 3 = 60 floats, five linear ones 20. This check is what
    // keeps the indexing below and in SampleCubic within the values.
    if (keys.times.empty() || keys.values.size() != keys.times.size() *
                                                        static_cast<size_t>(keys.width) *
                                                        (cubic ? 3 : 1)) {
        error =
            "has " + std::to_string(keys.times.size()) + " key times and values that do not match";
        return false;
    }
    if (cubic) keys = SampleCubic(keys);
    curve.interpolation =
        sampler.interpolation == "STEP" ? CurveInterpolation::Step : CurveInterpolation::Linear;
    curve.times = keys.times;
    // Rotations are normalised here because blending quaternion components in SampleCubic does not
    // keep unit length. Scales are not mirrored, since a factor along an axis is the same in both
    // frames.
    for (size_t i = 0; i < keys.times.size(); ++i) {
        const float* v = &keys.values[i * static_cast<size_t>(keys.width)];
        if (curve.property == CurveProperty::Rotation)
            curve.rotations.push_back(gltf::MirrorRotation(v[0], v[1], v[2], v[3]).normalized());
        else if (curve.property == CurveProperty::Position)
            curve.vectors.push_back(gltf::MirrorPosition(v[0], v[1], v[2]));
        else
            curve.vectors.emplace_back(v[0], v[1], v[2]);
    }
    return true;
}

}  // namespace

std::unique_ptr<AnimationClipSet> LoadGltfClips(const std::string& file, std::string& error) {
    tinygltf::Model model;
    std::vector<int> parents;
    if (!gltf::ReadFile(file, gltf::Images::Skip, model, error) ||
        !gltf::NodeParents(model, parents, error))
        return nullptr;
    auto set = std::make_unique<AnimationClipSet>();
    for (size_t a = 0; a < model.animations.size(); ++a) {
        const tinygltf::Animation& anim = model.animations[a];
        auto clip = std::make_unique<AnimationClip>();
        clip->name = anim.name.empty() ? "animation" + std::to_string(a) : anim.name;
        for (size_t c = 0; c < anim.channels.size(); ++c) {
            const tinygltf::AnimationChannel& channel = anim.channels[c];
            // Morph target weights have nothing in the engine to drive.
            if (channel.target_path == "weights") continue;
            NodeCurve curve;
            if (!ReadChannel(model, anim, channel, parents, curve, error)) {
                error =
                    "animation \"" + clip->name + "\", channel " + std::to_string(c) + " " + error;
                return nullptr;
            }
            // ReadChannel refuses a channel without keys, so back() has a key to return, and
            // rising times make it the latest.
            clip->length = std::max(clip->length, curve.times.back());
            clip->curves.push_back(std::move(curve));
        }
        set->clips.push_back(std::move(clip));
    }
    return set;
}

}  // namespace platform
