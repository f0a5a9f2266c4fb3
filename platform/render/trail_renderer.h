#pragma once
#include <deque>

#include "platform/render/strip_renderer.h"

namespace platform {

// A strip left behind by its moving object: a point is added once the object has moved
// minVertexDistance from the last one, and each point fades out `time` seconds after it was
// laid. Advanced by the render system every frame, headless too.
class TrailRenderer : public StripRenderer {
public:
    TrailRenderer() {
        endWidth = 0;
        endColor = Color::white().WithAlpha(0);
    }
    float time = 5;
    float minVertexDistance = 0.1f;
    bool emitting = true;

    // Removes every laid point; the next one goes where the object is.
    void Clear() {
        points_.clear();
        hasLast_ = false;
    }
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const;

    Bounds bounds() const override;
    void CollectDrawItems(const DrawContext& ctx, std::vector<DrawItem>& out) override;
    // Ages the points and lays a new one where the object has moved.
    void Advance(float now);
    // Enabled trails, for the render system's per-frame step.
    static const std::vector<TrailRenderer*>& all();

    template <class V>
    void Fields(V& v) {
        StripRenderer::Fields(v);
        v("time", time);
        v("minVertexDistance", minVertexDistance);
        v("emitting", emitting);
    }

    void OnEnable() override;
    void OnDisable() override;
    ~TrailRenderer() override;

private:
    struct Point {
        Vector3 position;
        float born;
    };
    std::deque<Point> points_;  // oldest first
    std::vector<RibbonPoint> scratch_;
    Vector3 last_;
    bool hasLast_ = false;
    float now_ = 0;
};

}  // namespace platform
