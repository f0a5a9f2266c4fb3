/*
 * Moves a content rectangle inside a view rectangle, by pointer drag, by normalised position, or
 * by gliding and springing back. Both rectangles are compared in the view's local space, while the
 * moves are written to the content's anchored position. OnBeginDrag records where pointer and
 * content started, OnDrag places the content from those two points, and LateUpdate measures the
 * drag's speed so that the glide can go on after OnEndDrag. CalculateOffset is the shared edge
 * test: it tells dragging, clamping and the spring how far to bring the content back.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {

// How far a pull of `overStretch` moves content in a view of `viewSize`: less and less.
float RubberDelta(float overStretch, float viewSize) {
    // The result approaches viewSize but never reaches it. A pull of 100 in a view of 200 gives (1
    // - 1 / 1.275) × 200, about 43.
    return (1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1)) * viewSize *
           Mathf::Sign(overStretch);
}

// A critically damped spring toward target that reaches it in about smoothTime.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float result = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = dt > 0 ? (result - target) / dt : 0;
    }
    return result;
}

float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Axis(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    return viewport ? viewport.get() : GetComponent<RectTransform>();
}

// On false neither output has been filled, so callers must not read them.
bool ScrollRect::GetBounds(Bounds2& view, Bounds2& contentBounds) const {
    RectTransform* v = viewRect();
    if (!v || !content) return false;
    Rect vr = v->rect();
    view = {vr.min(), vr.max()};
    std::array<Vector3, 4> corners = content->GetWorldCorners();
    for (size_t i = 0; i < corners.size(); ++i) {
        // Going through world space takes in the content's own scale and rotation; the box is then
        // the extent of the four corners.
        Vector3 p = v->transform()->InverseTransformPoint(corners[i]);
        Vector2 q(p.x, p.y);
        contentBounds.min = i == 0 ? q
                                   : Vector2(std::min(contentBounds.min.x, q.x),
                                             std::min(contentBounds.min.y, q.y));
        contentBounds.max = i == 0 ? q
                                   : Vector2(std::max(contentBounds.max.x, q.x),
                                             std::max(contentBounds.max.y, q.y));
    }
    // Content smaller than the view grows around its pivot so that it rests against the edge
    // its pivot points at.
    Vector2 pivot = content->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // With a view 200 high, content 100 high and pivot y 1, the excess of 100 all goes below:
        // the top edge stays put and counts as the resting edge.
        float excess = Axis(view.size(), axis) - Axis(contentBounds.size(), axis);
        if (excess <= 0) continue;
        Axis(contentBounds.min, axis) -= excess * Axis(pivot, axis);
        Axis(contentBounds.max, axis) += excess * (1 - Axis(pivot, axis));
    }
    return true;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    Bounds2 view, c;
    if (movementType == MovementType::Unrestricted || !GetBounds(view, c)) return offset;
    bool enabledAxes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabledAxes[axis]) continue;
        float lo = Axis(c.min, axis) + Axis(delta, axis);
        float hi = Axis(c.max, axis) + Axis(delta, axis);
        // A positive gap at the low edge gives a negative offset. View 0..200 and content -50..350
        // moved by 80 give lo = 30, so the offset is -30. One branch is enough, as content at
        // least as large as the view cannot leave gaps at both edges.
        if (lo > Axis(view.min, axis))
            Axis(offset, axis) = Axis(view.min, axis) - lo;
        else if (hi < Axis(view.max, axis))
            Axis(offset, axis) = Axis(view.max, axis) - hi;
    }
    return offset;
}

float ScrollRect::NormalizedPosition(int axis) const {
    Bounds2 view, c;
    if (!GetBounds(view, c)) return 0;
    float hidden = Axis(c.size(), axis) - Axis(view.size(), axis);
    // Nothing is hidden, so there is no range to divide by; the answer is one of the two ends.
    if (hidden <= 0.001f) return Axis(view.min, axis) > Axis(c.min, axis) ? 1.0f : 0.0f;
    // View 0..200 over content -50..350 hides 200, and 50 of it lies before the view: 0.25.
    return (Axis(view.min, axis) - Axis(c.min, axis)) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    Bounds2 view, c;
    if (!GetBounds(view, c)) return;
    float hidden = Axis(c.size(), axis) - Axis(view.size(), axis);
    // The inverse of NormalizedPosition: 0.25 with 200 hidden puts the content's low edge 50
    // before the view's. The value is not clamped, so one outside 0..1 places the content past an
    // edge.
    float wantedMin = Axis(view.min, axis) - value * hidden;
    Vector2 position = content->anchoredPosition();
    Axis(position, axis) += wantedMin - Axis(c.min, axis);
    content->set_anchoredPosition(position);
    // A glide left running would carry the content away from the position just set.
    velocity_ = {};
}

Vector2 ScrollRect::normalizedPosition() const {
    return {NormalizedPosition(0), NormalizedPosition(1)};
}

void ScrollRect::set_normalizedPosition(Vector2 v) {
    SetNormalizedPosition(v.x, 0);
    SetNormalizedPosition(v.y, 1);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    Vector2 current = content->anchoredPosition();
    // An axis switched off keeps its present coordinate. Callers check that content is set.
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    content->set_anchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Stops a glide before the drag itself begins; content outside an edge is still sprung back by
    // LateUpdate, as dragging_ is not set yet.
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* v = viewRect();
    if (!isActiveAndEnabled() || !v || !content) return;
    // When the point misses the view's plane, dragging_ stays as it was and there is no new start
    // point to measure from.
    if (!v->ScreenPointToLocal(eventData.position, pointerStartLocal_)) return;
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* v = viewRect();
    Vector2 local;
    if (!dragging_ || !isActiveAndEnabled() || !v || !content ||
        !v->ScreenPointToLocal(eventData.position, local))
        return;
    // Measured from the drag's start, not from the last event, so neither rounding nor the rubber
    // pull builds up.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    // The offset has just put the content at the edge; taking away the damped pull lets it out
    // again by a part of it. Clamped content stays at the edge.
    if (movementType == MovementType::Elastic) {
        Bounds2 view, c;
        GetBounds(view, c);
        for (int axis = 0; axis < 2; ++axis)
            if (Axis(offset, axis) != 0)
                Axis(position, axis) -= RubberDelta(Axis(offset, axis), Axis(view.size(), axis));
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity is kept for LateUpdate to glide with.
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
    hasPrevPosition_ = false;
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0 && (offset != Vector2::zero() || velocity_ != Vector2::zero())) {
        Vector2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = Axis(velocity_, axis);
            float& p = Axis(position, axis);
            if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
                // The target is the place where the offset is gone; v carries the spring's speed
                // from frame to frame.
                p = SmoothDamp(p, p + Axis(offset, axis), v, elasticity, dt);
                if (std::abs(v) < 1) v = 0;
            } else if (inertia) {
                // The power makes the slowing independent of frame rate: two frames of half a
                // second multiply to one full decelerationRate.
                v *= std::pow(decelerationRate, dt);
                if (std::abs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        // Tested again because the glide may have crossed an edge after the first offset was
        // taken.
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - content->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0 && hasPrevPosition_) {
        Vector2 fresh = (content->anchoredPosition() - prevPosition_) / dt;
        // Blending evens out jerky pointer moves: a 0.02 s frame takes a fifth of the new speed.
        velocity_ = Vector2::Lerp(velocity_, fresh, dt * 10);
    }
    // Taken after this frame's moves, so the next difference covers just what happens between two
    // LateUpdate calls.
    prevPosition_ = content->anchoredPosition();
    hasPrevPosition_ = true;
}

}  // namespace platform
