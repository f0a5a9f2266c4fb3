/*
 * Derives an element's rectangle from its anchors, pivot and size delta, asking each parent in
 * turn for its size on every call. The anchored position is not stored: it is the local position
 * measured from a reference point in the parent's rectangle. The setters therefore change the
 * rectangle through ChangeRect, which puts the anchored positions back afterwards. For pointers, a
 * screen point becomes a ray through the root canvas, and the ray a local point on the element's
 * plane.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

namespace platform {

namespace {

// Every RectTransform below `root` (parents first) with its anchored position.
void CollectAnchored(const Transform* root, std::vector<std::pair<RectTransform*, Vector2>>& out) {
    for (Transform* child : root->children()) {
        auto* rt = child->gameObject()->GetComponent<RectTransform>();
        // The walk stops at a child without a RectTransform: elements below it have no parent
        // rectangle, so a change above cannot move their reference points.
        if (!rt) continue;
        out.emplace_back(rt, rt->anchoredPosition());
        CollectAnchored(child, out);
    }
}

}  // namespace

void RectTransform::Awake() {
    // NaN means no position is waiting. The value is cleared before it is applied, so a second
    // call cannot put the element back where the file had it.
    Vector2 given = fileAnchoredPosition_;
    if (std::isnan(given.x) || std::isnan(given.y)) return;
    fileAnchoredPosition_ = {std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::quiet_NaN()};
    set_anchoredPosition(given);
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    return GetComponentInParent<Canvas>(true);
}

// Anchors 0 and 1 in a parent 200 wide with a delta of -20 give 180; equal anchors give the delta
// itself.
Vector2 RectTransform::SizeIn(Vector2 parentSize) const {
    return Vector2::Scale(anchorMax_ - anchorMin_, parentSize) + sizeDelta_;
}

Rect RectTransform::RectIn(Vector2 parentSize) const {
    Vector2 s = SizeIn(parentSize);
    // The pivot is the local origin: at 0.5 a width of 100 runs from -50 to 50.
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 RectTransform::size() const {
    RectTransform* parent = parentRect();
    return SizeIn(parent ? parent->size() : Vector2::zero());
}

Rect RectTransform::rect() const {
    RectTransform* parent = parentRect();
    return RectIn(parent ? parent->size() : Vector2::zero());
}

// The point between the anchors that the pivot picks, in the parent's local space. In a parent 200
// wide with a centred pivot, anchors 0 and 1 and an own pivot of 0.25 give -100 + 0.25 * 200 =
// -50.
Vector2 RectTransform::AnchorReference() const {
    RectTransform* parent = parentRect();
    if (!parent) return {};
    Rect pr = parent->rect();
    Vector2 anchor = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return pr.min() + Vector2::Scale(pr.size(), anchor);
}

Vector2 RectTransform::anchoredPosition() const {
    Vector3 p = transform()->localPosition();
    return Vector2(p.x, p.y) - AnchorReference();
}

void RectTransform::set_anchoredPosition(Vector2 v) {
    Vector3 p = transform()->localPosition();
    Vector2 local = AnchorReference() + v;
    if (local.x == p.x && local.y == p.y) return;
    transform()->set_localPosition({local.x, local.y, p.z});
}

// Anchored positions must be recorded before the change, since they are computed from the
// rectangles it alters. Descendants are included because their parents may stretch. A child
// anchored to the right edge at -10, in a parent with pivot 0 growing from 100 to 200 wide, moves
// from local 90 to 190.
template <class F>
void RectTransform::ChangeRect(F change) {
    std::vector<std::pair<RectTransform*, Vector2>> kept;
    kept.emplace_back(this, anchoredPosition());
    CollectAnchored(transform(), kept);
    change();
    for (auto& [rt, anchored] : kept) rt->set_anchoredPosition(anchored);
}

void RectTransform::set_anchorMin(Vector2 v) {
    if (v != anchorMin_) ChangeRect([&] { anchorMin_ = v; });
}

void RectTransform::set_anchorMax(Vector2 v) {
    if (v != anchorMax_) ChangeRect([&] { anchorMax_ = v; });
}

void RectTransform::set_pivot(Vector2 v) {
    if (v != pivot_) ChangeRect([&] { pivot_ = v; });
}

void RectTransform::set_sizeDelta(Vector2 v) {
    if (v != sizeDelta_) ChangeRect([&] { sizeDelta_ = v; });
}

// Solves SizeIn for the delta: a width of 300 with anchors spanning half of a 200 wide parent
// needs 300 - 100 = 200. Axis 0 is the width; another value means the height.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float s) {
    RectTransform* parent = parentRect();
    Vector2 parentSize = parent ? parent->size() : Vector2::zero();
    Vector2 d = sizeDelta_;
    if (axis == 0)
        d.x = s - (anchorMax_.x - anchorMin_.x) * parentSize.x;
    else
        d.y = s - (anchorMax_.y - anchorMin_.y) * parentSize.y;
    set_sizeDelta(d);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    const Transform* t = transform();
    // Corners run from the lower left to upper left, upper right and lower right.
    return {t->TransformPoint({r.xMin(), r.yMin(), 0}), t->TransformPoint({r.xMin(), r.yMax(), 0}),
            t->TransformPoint({r.xMax(), r.yMax(), 0}), t->TransformPoint({r.xMax(), r.yMin(), 0})};
}

// Without a camera the points are taken as screen pixels already. The first point sets all four
// bounds, as starting from zero would stretch the box to the origin; no points give a box of zero
// size.
Rect ScreenBox(std::span<const Vector3> points, const Camera* camera) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        Vector3 p = camera ? camera->WorldToScreenPoint(points[i]) : points[i];
        bool first = i == 0;
        x0 = first ? p.x : std::min(x0, p.x);
        y0 = first ? p.y : std::min(y0, p.y);
        x1 = first ? p.x : std::max(x1, p.x);
        y1 = first ? p.y : std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

Rect RectTransform::GetScreenRect() const {
    std::array<Vector3, 4> corners = GetWorldCorners();
    Canvas* c = canvas();
    return ScreenBox(corners, c ? c->rootCanvas()->eventCamera() : nullptr);
}

bool RectTransform::ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const {
    Canvas* c = canvas();
    Ray ray;
    float distance = 0;
    return c && c->rootCanvas()->ScreenPointToRay(screenPoint, ray) &&
           RaycastLocal(ray, local, distance);
}

bool RectTransform::RaycastLocal(const Ray& ray, Vector2& local, float& distance) const {
    // Straight from the world matrix: the element's plane is spanned by its x and y columns.
    // A squashed element (scale 0 on an axis) has no plane and is never hit.
    const Matrix4x4& m = transform()->localToWorldMatrix();
    Vector3 ax(m[0].x, m[0].y, m[0].z), ay(m[1].x, m[1].y, m[1].z), origin(m[3].x, m[3].y, m[3].z);
    float xx = Vector3::Dot(ax, ax), xy = Vector3::Dot(ax, ay), yy = Vector3::Dot(ay, ay);
    float det = xx * yy - xy * xy;
    // The determinant is the squared area spanned by the two axes. Written as a negated
    // comparison, the test also turns away NaN.
    if (!(det > 1e-12f)) return false;
    Vector3 n = Vector3::Cross(ax, ay).normalized();
    float along = Vector3::Dot(ray.direction, n);
    // A ray parallel to the plane has no single crossing point, and the division below would blow
    // up.
    if (std::abs(along) < 1e-7f) return false;
    distance = Vector3::Dot(origin - ray.origin, n) / along;
    if (distance <= 0) return false;
    Vector3 d = ray.GetPoint(distance) - origin;
    float dx = Vector3::Dot(d, ax), dy = Vector3::Dot(d, ay);
    // Solves for both coordinates together, so scaled or skewed axes work. With axes (2, 0, 0) and
    // (0, 1, 0) and an offset of (6, 3, 0), dx is 12, dy 3 and det 4, giving local (3, 3).
    local = {(dx * yy - dy * xy) / det, (dy * xx - dx * xy) / det};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    // The ray test accepts the whole endless plane, so the rectangle is checked separately.
    return ScreenPointToLocal(screenPoint, local) && rect().Contains(local);
}

}  // namespace platform
