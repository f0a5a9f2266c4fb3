#pragma once
#include <concepts>
#include <functional>
#include <type_traits>

#include "platform/core/component.h"
#include "platform/core/graphic_targets.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/tween/easing.h"
#include "platform/tween/tween_state.h"

namespace platform {

class GameObject;

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, Vector2> ||
    std::same_as<T, Vector3> || std::same_as<T, Color>;
template <class T>
concept ColorTargetComponent =
    std::derived_from<T, Component> && std::derived_from<T, IColorTarget>;
template <class T>
concept FillTargetComponent = std::derived_from<T, Component> && std::derived_from<T, IFillTarget>;

// A running tween, as its maker got it back: the setters shape it before it first advances
// (in the same frame's tween phase, or the next one when made by a tween callback), and do
// nothing once it has ended. Every tween starts from its target's value at the moment its
// delay is over, eases with OutQuad unless told otherwise, and dies silently with the object
// (or component) it is on.
//
//   Tween::MoveLocal(go, to, 0.3f).SetEase(Ease::OutBack).SetDelay(0.2f).SetOnComplete(fn);
class Tween {
public:
    Tween() = default;
    // 0 for a tween that was refused.
    int id() const { return id_; }
    bool isTweening() const;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // The end value is an amount added to the start value.
    Tween& SetRelative(bool relative = true);
    // The duration becomes the distance (units, or degrees for rotations) over this speed.
    Tween& SetSpeed(float unitsPerSecond);
    // Runs on unscaled time, so it plays while the time scale is 0.
    Tween& SetIgnoreTimeScale(bool ignore = true);
    Tween& SetOnStart(std::function<void()> onStart);
    Tween& SetOnComplete(std::function<void()> onComplete);

    // A value from `from` to `to`, handed to onUpdate at every step. With an owner the tween
    // is on that object (cancel, complete and destruction); without one it is on nothing.
    template <TweenValue T>
    static Tween Value(GameObject* owner, T from, T to, float duration,
                       std::function<void(std::type_identity_t<T>)> onUpdate);

    static Tween Move(GameObject* go, Vector3 to, float duration);  // world position
    static Tween MoveX(GameObject* go, float to, float duration);
    static Tween MoveY(GameObject* go, float to, float duration);
    static Tween MoveZ(GameObject* go, float to, float duration);
    static Tween MoveLocal(GameObject* go, Vector3 to, float duration);
    static Tween MoveLocalX(GameObject* go, float to, float duration);
    static Tween MoveLocalY(GameObject* go, float to, float duration);
    static Tween MoveLocalZ(GameObject* go, float to, float duration);
    // To local Euler angles along the shortest turn; relative: by these angles, however large.
    static Tween RotateLocal(GameObject* go, Vector3 euler, float duration);
    // About one local axis by an angle in degrees (always relative; 720 turns twice).
    static Tween RotateAroundLocal(GameObject* go, Vector3 axis, float degrees, float duration);
    static Tween Scale(GameObject* go, Vector3 to, float duration);  // local scale
    static Tween ScaleX(GameObject* go, float to, float duration);
    static Tween ScaleY(GameObject* go, float to, float duration);
    static Tween ScaleZ(GameObject* go, float to, float duration);

    // Colour and alpha reach the colour targets of this object only, not its children: a UI
    // group fades its children itself, and a renderer's children have their own tweens.
    // The start value is the first target's.
    static Tween ColorTo(GameObject* go, Color to, float duration);
    static Tween Alpha(GameObject* go, float to, float duration);
    // The fill amount of the object's first fill target.
    static Tween Fill(GameObject* go, float to, float duration);
    // One component's colour, alpha or fill: the tween is on that component's object.
    template <ColorTargetComponent T>
    static Tween ColorTo(T* target, Color to, float duration) {
        const float v[4] = {to.r, to.g, to.b, to.a};
        return Target(target, target, nullptr, TweenKind::Color, v, 4, duration);
    }
    template <ColorTargetComponent T>
    static Tween Alpha(T* target, float to, float duration) {
        return Target(target, target, nullptr, TweenKind::Alpha, &to, 1, duration);
    }
    template <FillTargetComponent T>
    static Tween Fill(T* target, float to, float duration) {
        return Target(target, nullptr, target, TweenKind::Fill, &to, 1, duration);
    }

private:
    explicit Tween(TweenState* state) : id_(state ? state->id : 0) {}
    // A new tween on the object, or a refused one (null object, full pool).
    static TweenState* Make(GameObject* go, TweenKind kind, const float* to, int count,
                            float duration, const char* what);
    static Tween OnTransform(GameObject* go, TweenKind kind, int axis, Vector3 to, float duration);
    static Tween Target(Component* component, IColorTarget* color, IFillTarget* fill,
                        TweenKind kind, const float* to, int count, float duration);
    int id_ = 0;
};

}  // namespace platform
