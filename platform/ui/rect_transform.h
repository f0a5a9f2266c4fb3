#pragma once
#include <array>
#include <limits>
#include <span>

#include "platform/core/component.h"
#include "platform/math/geometry.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace platform {

class Camera;
class Canvas;

// The screen-pixel box around world points as `camera` shows them; without a camera (an
// overlay) world units are screen pixels already.
Rect ScreenBox(std::span<const Vector3> points, const Camera* camera);

// The rectangle of a UI element. It sits beside the object's Transform, which stays the one
// source of the element's position, rotation and scale: the anchored position is read from and
// written to the Transform's local position. Anchors are fractions of the parent's rectangle
// (the parent's RectTransform; none means a zero-size parent at its origin), the pivot a
// fraction of this one, and the Transform's origin is the pivot.
//
//   size             = (anchorMax − anchorMin) × parent size + sizeDelta
//   local position   = parent rect min + parent size × lerp(anchorMin, anchorMax, pivot)
//                      + anchoredPosition
//   rect (local)     = (−pivot × size, size)
//
// Changing anchors, pivot or size keeps the anchored position of this element and of every
// element below it, as a resized screen should. A file may give "anchoredPosition"; it is
// applied when the element wakes, once every rectangle of the file is read, and then the
// Transform holds it (the field reads as NaN, "not given", from then on).
class RectTransform final : public Component {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    void set_anchorMin(Vector2 v);
    void set_anchorMax(Vector2 v);
    void set_pivot(Vector2 v);
    void set_sizeDelta(Vector2 v);
    void set_anchoredPosition(Vector2 v);
    // Size along one axis (0 x, 1 y) whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // In this element's local space, around the pivot.
    Rect rect() const;
    Vector2 size() const;
    // The same for a known parent size (zero when the parent has no RectTransform), so a walk
    // down the tree need not climb back up for every element.
    Vector2 SizeIn(Vector2 parentSize) const;
    Rect RectIn(Vector2 parentSize) const;
    // Bottom-left, top-left, top-right, bottom-right, in world space. On a screen-space
    // overlay canvas world units are screen pixels.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The screen-pixel box around the corners, as the element's canvas shows it.
    Rect GetScreenRect() const;
    // Where a screen point lands on this element's plane, in its local space; false when the
    // point's ray misses the plane or the element has no canvas to be seen through.
    bool ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const;
    // Where a world ray meets this element's plane, in its local space, and how far along.
    bool RaycastLocal(const Ray& ray, Vector2& local, float& distance) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    RectTransform* parentRect() const;
    Canvas* canvas() const;  // the nearest canvas at or above this element

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("anchorMin", anchorMin_);
        v("anchorMax", anchorMax_);
        v("pivot", pivot_);
        v("sizeDelta", sizeDelta_);
        v("anchoredPosition", fileAnchoredPosition_);
    }

    void Awake() override;

private:
    Vector2 AnchorReference() const;
    // Runs a change of the rectangle, then puts back the anchored positions of the subtree.
    template <class F>
    void ChangeRect(F change);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    Vector2 fileAnchoredPosition_{std::numeric_limits<float>::quiet_NaN(),
                                  std::numeric_limits<float>::quiet_NaN()};
};

}  // namespace platform
