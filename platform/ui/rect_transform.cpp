#include "platform/ui/rect_transform.h"

#include <algorithm>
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
        if (!rt) continue;
        out.emplace_back(rt, rt->anchoredPosition());
        CollectAnchored(child, out);
    }
}

}  // namespace

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    return GetComponentInParent<Canvas>(true);
}

Vector2 RectTransform::size() const {
    RectTransform* parent = parentRect();
    Vector2 parentSize = parent ? parent->size() : Vector2::zero();
    return Vector2::Scale(anchorMax_ - anchorMin_, parentSize) + sizeDelta_;
}

Rect RectTransform::rect() const {
    Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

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
    return {t->TransformPoint({r.xMin(), r.yMin(), 0}), t->TransformPoint({r.xMin(), r.yMax(), 0}),
            t->TransformPoint({r.xMax(), r.yMax(), 0}), t->TransformPoint({r.xMax(), r.yMin(), 0})};
}

Rect RectTransform::GetScreenRect() const {
    std::array<Vector3, 4> corners = GetWorldCorners();
    Canvas* c = canvas();
    Camera* cam = c ? c->rootCanvas()->eventCamera() : nullptr;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
        Vector3 s = cam ? cam->WorldToScreenPoint(corners[i]) : corners[i];
        x0 = i == 0 ? s.x : std::min(x0, s.x);
        y0 = i == 0 ? s.y : std::min(y0, s.y);
        x1 = i == 0 ? s.x : std::max(x1, s.x);
        y1 = i == 0 ? s.y : std::max(y1, s.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

bool RectTransform::ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const {
    Canvas* c = canvas();
    Ray ray;
    float distance = 0;
    return c && c->rootCanvas()->ScreenPointToRay(screenPoint, ray) &&
           RaycastLocal(ray, local, distance);
}

bool RectTransform::RaycastLocal(const Ray& ray, Vector2& local, float& distance) const {
    const Transform* t = transform();
    Plane plane(t->forward(), t->position());
    if (!plane.Raycast(ray, distance)) return false;
    Vector3 p = t->InverseTransformPoint(ray.GetPoint(distance));
    local = {p.x, p.y};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    return ScreenPointToLocal(screenPoint, local) && rect().Contains(local);
}

}  // namespace platform
