#include "platform/render/trail_renderer.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/enabled_list.h"

namespace platform {

using Trails = EnabledList<TrailRenderer>;

const std::vector<TrailRenderer*>& TrailRenderer::all() {
    return Trails::items();
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    Trails::Add(this);
}

void TrailRenderer::OnDisable() {
    Renderer::OnDisable();
    Trails::Remove(this);
}

TrailRenderer::~TrailRenderer() {
    Trails::Remove(this);
}

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return points_[static_cast<size_t>(index)].position;
}

void TrailRenderer::Advance(float now) {
    now_ = now;
    while (!points_.empty() && now - points_.front().born >= time) points_.pop_front();
    if (!emitting) return;
    Vector3 p = transform()->position();
    // Measured from the last point laid, even once it has aged out: a trail standing still
    // stays empty instead of laying a fresh point on the same spot.
    if (!hasLast_ || Vector3::Distance(last_, p) >= minVertexDistance) {
        points_.push_back({p, now});
        last_ = p;
        hasLast_ = true;
    }
}

Bounds TrailRenderer::bounds() const {
    Bounds b(transform()->position(), Vector3::zero());
    for (const Point& p : points_) b.Encapsulate(p.position);
    return b;
}

void TrailRenderer::CollectDrawItems(const DrawContext& ctx, std::vector<DrawItem>& out) {
    scratch_.clear();
    // Newest first: the strip starts at the object with the start width and colour.
    if (emitting) scratch_.push_back(PointAt(transform()->position(), 0));
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
        float age = time > 0 ? std::clamp((now_ - it->born) / time, 0.0f, 1.0f) : 1.0f;
        scratch_.push_back(PointAt(it->position, age));
    }
    EmitStrip(scratch_, ctx, out);
}

}  // namespace platform
