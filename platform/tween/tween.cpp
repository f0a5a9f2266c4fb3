/*
 * Creates tweens and adjusts them through their id. The object, component and value factories all
 * end in Make, which takes a slot from the Tweens pool and fills in the kind, end values, duration
 * and owner; the factory then adds what its kind needs. Apart from Value, start values are left
 * for the pool to read once the delay is over. A Tween keeps only the id, so each setter looks the
 * state up again and does nothing when the tween was refused or has ended.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/math/mathf.h"
#include "platform/tween/tweens.h"

namespace platform {

namespace {

// How a value type maps onto the tween's floats.
template <class T>
struct ValueLayout;
template <>
struct ValueLayout<float> {
    static constexpr int count = 1;
    static void Write(float v, float* out) { out[0] = v; }
    static float Read(const float* v) { return v[0]; }
};
template <>
struct ValueLayout<int> {
    static constexpr int count = 1;
    // A float holds whole numbers exactly only up to 16777216, so larger ints can be off by some
    // units.
    static void Write(int v, float* out) { out[0] = static_cast<float>(v); }
    // Rounds instead of truncating: going from 0 to 10, an eased 5.6 is handed out as 6.
    static int Read(const float* v) { return Mathf::RoundToInt(v[0]); }
};
template <>
struct ValueLayout<Vector2> {
    static constexpr int count = 2;
    static void Write(Vector2 v, float* out) { out[0] = v.x, out[1] = v.y; }
    static Vector2 Read(const float* v) { return {v[0], v[1]}; }
};
template <>
struct ValueLayout<Vector3> {
    static constexpr int count = 3;
    static void Write(Vector3 v, float* out) { out[0] = v.x, out[1] = v.y, out[2] = v.z; }
    static Vector3 Read(const float* v) { return {v[0], v[1], v[2]}; }
};
template <>
struct ValueLayout<Color> {
    // The widest layout. The from and to arrays of TweenState and the buffers in Value and Apply
    // hold four floats, so a layout with more would overrun them.
    static constexpr int count = 4;
    static void Write(Color c, float* out) {
        out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
    }
    static Color Read(const float* v) { return {v[0], v[1], v[2], v[3]}; }
};

}  // namespace

// Turns false as soon as a cancel is requested, even while the tween is still inside its own
// callback.
bool Tween::isTweening() const {
    return Tweens::IsTweening(id_);
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenState* t = Tweens::Find(id_)) t->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // A negative delay would count as time already played, because Advance turns a delay below
    // zero into elapsed time. NaN also ends up as 0 with this argument order.
    if (TweenState* t = Tweens::Find(id_)) t->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // Begin adds the start value to the end value just once, so this has to be set before the
    // delay is over.
    if (TweenState* t = Tweens::Find(id_)) t->relative = relative;
    return *this;
}

// Only stores the speed; Begin divides the distance by it. A move from 2 to 12 at speed 5 lasts 2
// seconds, whatever duration was passed.
Tween& Tween::SetSpeed(float unitsPerSecond) {
    TweenState* t = Tweens::Find(id_);
    if (!t) return *this;
    // NaN fails the comparison and infinity fails the finite test, so both take the error branch.
    if (unitsPerSecond > 0 && std::isfinite(unitsPerSecond))
        t->speed = unitsPerSecond;
    else  // a bad setting would never finish: keep the given duration
        Debug::LogError("Tween: speed " + std::to_string(unitsPerSecond) +
                        " is not positive; the tween keeps its duration");
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    // Read again on each update, so a change applies from the next step on.
    if (TweenState* t = Tweens::Find(id_)) t->ignoreTimeScale = ignore;
    return *this;
}

Tween& Tween::SetOnStart(std::function<void()> onStart) {
    // Replaces an earlier callback. Advance calls it right after Begin, so setting it on a started
    // tween has no effect.
    if (TweenState* t = Tweens::Find(id_)) t->onStart = std::move(onStart);
    return *this;
}

Tween& Tween::SetOnComplete(std::function<void()> onComplete) {
    if (TweenState* t = Tweens::Find(id_)) t->onComplete = std::move(onComplete);
    return *this;
}

// Reads count floats from `to`, at most four. `what` only words the error message.
TweenState* Tween::Make(GameObject* go, TweenKind kind, const float* to, int count, float duration,
                        const char* what) {
    // Only a Value tween can do without an object, since its numbers go to a callback; the pool
    // dereferences the object for the other kinds. Checking before Allocate means a refused tween
    // uses no slot.
    if (!go && kind != TweenKind::Value) {
        Debug::LogError(std::string("Tween: ") + what + " without a target object");
        return nullptr;
    }
    TweenState* t = Tweens::Allocate();
    if (!t) return nullptr;
    t->kind = kind;
    t->count = static_cast<uint8_t>(count);
    // Copied because the callers pass pointers to their own locals and parameters.
    std::copy(to, to + count, t->to);
    // With a NaN or infinite duration the elapsed time would never reach the end. Such values and
    // negative ones become 0, which finishes on the first step after the delay.
    t->duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    t->object = go;
    // The handle tells the pool when the object is gone; the raw pointer alone cannot.
    if (go) t->objectHandle = go->handle();
    return t;
}

template <TweenValue T>
Tween Tween::Value(GameObject* owner, T from, T to, float duration,
                   std::function<void(std::type_identity_t<T>)> onUpdate) {
    using Layout = ValueLayout<T>;
    float target[4];
    Layout::Write(to, target);
    TweenState* t = Make(owner, TweenKind::Value, target, Layout::count, duration, "value");
    if (!t) return Tween(t);
    // Begin reads no start value for this kind, so it has to be stored here.
    Layout::Write(from, t->from);
    // Wraps the typed callback so the pool can deal in plain floats. The wrapper is set even for
    // an empty onUpdate, because Apply calls onValue without checking it; such a tween just keeps
    // time.
    t->onValue = [fn = std::move(onUpdate)](const float* v) {
        if (fn) fn(Layout::Read(v));
    };
    return Tween(t);
}

// The template body is visible only in this source file, so callers link against these
// instantiations. A new value type needs one here, a ValueLayout and a place in the TweenValue
// concept.
template Tween Tween::Value<float>(GameObject*, float, float, float, std::function<void(float)>);
template Tween Tween::Value<int>(GameObject*, int, int, float, std::function<void(int)>);
template Tween Tween::Value<Vector2>(GameObject*, Vector2, Vector2, float,
                                     std::function<void(Vector2)>);
template Tween Tween::Value<Vector3>(GameObject*, Vector3, Vector3, float,
                                     std::function<void(Vector3)>);
template Tween Tween::Value<Color>(GameObject*, Color, Color, float, std::function<void(Color)>);

// An axis of 0, 1 or 2 animates that component alone; -1 animates all three.
Tween Tween::OnTransform(GameObject* go, TweenKind kind, int axis, Vector3 to, float duration) {
    float target[3] = {to.x, to.y, to.z};
    // A single axis travels as one float in to[0]. MoveY to 5 builds {0, 5, 0}, points at the 5
    // and passes a count of 1; the axis stored below says where it belongs.
    const float* values = axis >= 0 ? &target[axis] : target;
    TweenState* t = Make(go, kind, values, axis >= 0 ? 1 : 3, duration, "transform");
    if (t) t->axis = static_cast<int8_t>(axis);
    return Tween(t);
}

Tween Tween::Move(GameObject* go, Vector3 to, float duration) {
    return OnTransform(go, TweenKind::Position, -1, to, duration);
}
Tween Tween::MoveX(GameObject* go, float to, float duration) {
    return OnTransform(go, TweenKind::Position, 0, {to, 0, 0}, duration);
}
Tween Tween::MoveY(GameObject* go, float to, float duration) {
    return OnTransform(go, TweenKind::Position, 1, {0, to, 0}, duration);
}
Tween Tween::MoveZ(GameObject* go, float to, float duration) {
    return OnTransform(go, TweenKind::Position, 2, {0, 0, to}, duration);
}
Tween Tween::MoveLocal(GameObject* go, Vector3 to, float duration) {
    return OnTransform(go, TweenKind::LocalPosition, -1, to, duration);
}
Tween Tween::MoveLocalX(GameObject* go, float to, float duration) {
    return OnTransform(go, TweenKind::LocalPosition, 0, {to, 0, 0}, duration);
}
Tween Tween::MoveLocalY(GameObject* go, float to, float duration) {
    return OnTransform(go, TweenKind::LocalPosition, 1, {0, to, 0}, duration);
}
Tween Tween::MoveLocalZ(GameObject* go, float to, float duration) {
    return OnTransform(go, TweenKind::LocalPosition, 2, {0, 0, to}, duration);
}
Tween Tween::RotateLocal(GameObject* go, Vector3 euler, float duration) {
    return OnTransform(go, TweenKind::LocalEuler, -1, euler, duration);
}
Tween Tween::Scale(GameObject* go, Vector3 to, float duration) {
    return OnTransform(go, TweenKind::Scale, -1, to, duration);
}
Tween Tween::ScaleX(GameObject* go, float to, float duration) {
    return OnTransform(go, TweenKind::Scale, 0, {to, 0, 0}, duration);
}
Tween Tween::ScaleY(GameObject* go, float to, float duration) {
    return OnTransform(go, TweenKind::Scale, 1, {0, to, 0}, duration);
}
Tween Tween::ScaleZ(GameObject* go, float to, float duration) {
    return OnTransform(go, TweenKind::Scale, 2, {0, 0, to}, duration);
}

// The animated number is the angle, running from 0 to degrees, while Begin captures the starting
// rotation. For 90 degrees, an eased progress of 0.5 gives a 45 degree turn.
Tween Tween::RotateAroundLocal(GameObject* go, Vector3 axis, float degrees, float duration) {
    TweenState* t = Make(go, TweenKind::LocalAxis, &degrees, 1, duration, "rotation");
    if (t) t->axisVector = axis;
    return Tween(t);
}

// No component is recorded, so the pool looks up the object's colour targets at each step.
Tween Tween::ColorTo(GameObject* go, Color to, float duration) {
    const float v[4] = {to.r, to.g, to.b, to.a};
    return Tween(Make(go, TweenKind::Color, v, 4, duration, "colour"));
}

Tween Tween::Alpha(GameObject* go, float to, float duration) {
    return Tween(Make(go, TweenKind::Alpha, &to, 1, duration, "alpha"));
}

Tween Tween::Fill(GameObject* go, float to, float duration) {
    // Goes through Target so that the tween is tied to the component found and ends if that
    // component is destroyed.
    if (go)
        for (auto& c : go->components())
            if (auto* fill = dynamic_cast<IFillTarget*>(c.get()))
                return Target(c.get(), nullptr, fill, TweenKind::Fill, &to, 1, duration);
    // Refused without an object; without a fill target it only keeps time.
    return Tween(Make(go, TweenKind::Fill, &to, 1, duration, "fill"));
}

Tween Tween::Target(Component* component, IColorTarget* color, IFillTarget* fill, TweenKind kind,
                    const float* to, int count, float duration) {
    // A null component becomes a null object, which Make refuses for these kinds, so the handle
    // below is read only from a real component.
    TweenState* t =
        Make(component ? component->gameObject() : nullptr, kind, to, count, duration, "component");
    if (!t) return Tween(t);
    t->component = component;
    t->componentHandle = component->handle();
    // The interface pointers refer to the same component, so they are valid only as long as its
    // handle is alive.
    t->colorTarget = color;
    t->fillTarget = fill;
    return Tween(t);
}

}  // namespace platform
