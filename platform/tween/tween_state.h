#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/object.h"
#include "platform/math/quaternion.h"
#include "platform/tween/easing.h"

namespace platform {

class Component;
class GameObject;
class IColorTarget;
class IFillTarget;

enum class TweenKind : uint8_t {
    Value,          // floats handed to onValue
    Position,       // world position, or one axis of it
    LocalPosition,  // local position, or one axis of it
    LocalEuler,     // local rotation to Euler angles (or by them, when relative)
    LocalAxis,      // local rotation about one local axis by an angle
    Scale,          // local scale, or one axis of it
    Color,          // colour of the object's colour targets, or of one
    Alpha,          // alpha of the object's colour targets, or of one
    Fill,           // fill amount of the object's first fill target, or of one
};

// One slot of the tween pool; the manager and the descriptor share it.
struct TweenState {
    int id = 0;  // 0: the slot is free
    TweenKind kind = TweenKind::Value;
    int8_t axis = -1;   // one component of a vector kind, or all of them
    uint8_t count = 1;  // how many of from/to are used
    Ease ease = Ease::OutQuad;
    bool relative = false;
    bool ignoreTimeScale = false;
    bool started = false;
    bool busy = false;  // inside one of its own callbacks: cancel and complete wait for it
    bool cancelRequested = false;
    bool completeRequested = false;
    float delay = 0;  // what is left of it
    float duration = 0;
    float elapsed = 0;
    float speed = 0;  // > 0: the duration comes from the distance at the start
    float from[4] = {};
    float to[4] = {};
    Vector3 axisVector;
    Quaternion fromRotation, toRotation;

    // What the tween is on; cancel and complete by object match this. Empty for a free value.
    GameObject* object = nullptr;
    ObjectHandle objectHandle;
    // A single component target instead of the object's own.
    Component* component = nullptr;
    ObjectHandle componentHandle;
    IColorTarget* colorTarget = nullptr;
    IFillTarget* fillTarget = nullptr;

    std::function<void(const float*)> onValue;
    std::function<void()> onStart;
    std::function<void()> onComplete;
};

}  // namespace platform
