/*
 * Works out where the view should centre on the ground and how far it should pull back.
 * MeasureFootprint casts rays through the screen's middle and edges and yields edge offsets at the
 * usual distance; FrameView scales those offsets by its chosen zoom to test what fits. Both are
 * free functions that keep no state between calls.
 */
#include "game/scenery/view_framing.h"

#include <algorithm>
#include <cmath>

#include "platform/math/geometry.h"
#include "platform/render/camera.h"

namespace game {

using platform::Vector2;

namespace {

// Subjects framed together keep this far inside the view's edges.
constexpr float kFramedShare = 0.75f;

// The zoom that puts a point `gap` away from the focus at three quarters of the way to the edge.
// Each gap is divided by the edge on its own side, so the signs cancel; no edge may be zero. With
// right = 8, a gap of 9 gives 9 / 8 / 0.75 = 1.5.
float PullBackFor(Vector2 gap, const ViewFootprint& view) {
    float x = gap.x >= 0 ? gap.x / view.right : gap.x / view.left;
    float y = gap.y >= 0 ? gap.y / view.top : gap.y / view.bottom;
    return std::max(x, y) / kFramedShare;
}

// The focus along one axis that keeps the view's two edges (offsets lo < 0 < hi) inside
// [min, max]; the middle when the range is narrower than the view.
float HoldInside(float focus, float lo, float hi, float min, float max) {
    // With lo = -4, hi = 6 and a range of 0 to 20, the focus may lie from 4 to 14. If the range
    // ends at 8 the limits cross (4 and 2), and their mean, 3, overhangs both ends by 1.
    float least = min - lo, most = max - hi;
    if (least > most) return (least + most) * 0.5f;
    return std::clamp(focus, least, most);
}

}  // namespace

Framing FrameView(Vector2 subject, std::optional<Vector2> alsoShow, const ViewFootprint& view,
                  std::optional<platform::Rect> stage, float margin) {
    Framing f{subject, 1};
    if (alsoShow) {
        f.focus = (subject + *alsoShow) * 0.5f;
        float needed =
            std::max(PullBackFor(subject - f.focus, view), PullBackFor(*alsoShow - f.focus, view));
        // The lower limit keeps close subjects from pulling the view nearer than usual.
        f.zoom = std::clamp(needed, 1.0f, kMaxFramingZoom);
        // Too far apart for both: the one kept in view stays in it.
        const float reach = f.zoom * kFramedShare;
        // The left and bottom offsets are negative, so subtracting them gives the upper limits.
        // With edges at ±8 and subjects at 0 and 24, the needed zoom of 2 is cut to 1.6 and reach
        // is 1.2; the focus moves from 12 to 14.4, leaving `alsoShow` 9.6 away.
        f.focus.x = std::clamp(f.focus.x, alsoShow->x - view.right * reach,
                               alsoShow->x - view.left * reach);
        f.focus.y = std::clamp(f.focus.y, alsoShow->y - view.top * reach,
                               alsoShow->y - view.bottom * reach);
    }
    // Runs last and with the final zoom, so the stage limits override the focus chosen above.
    if (stage) {
        f.focus.x = HoldInside(f.focus.x, view.left * f.zoom, view.right * f.zoom,
                               stage->xMin() - margin, stage->xMax() + margin);
        f.focus.y = HoldInside(f.focus.y, view.bottom * f.zoom, view.top * f.zoom,
                               stage->yMin() - margin, stage->yMax() + margin);
    }
    return f;
}

std::optional<ViewFootprint> MeasureFootprint(const platform::Camera& camera, float zoom,
                                              float hudShare) {
    const float w = camera.pixelWidth(), h = camera.pixelHeight();
    // A zero screen size or zoom has no usable footprint, and zoom is a divisor below.
    if (w <= 0 || h <= 0 || zoom <= 0) return std::nullopt;
    const platform::Plane ground({0, 0, -1}, {0, 0, 0});
    // Takes screen fractions from 0 to 1 and returns where that ray meets the plane z = 0.
    auto hit = [&](float vx, float vy) -> std::optional<Vector2> {
        platform::Ray ray = camera.ScreenPointToRay({vx * w, vy * h, 0});
        float at = 0;
        if (!ground.Raycast(ray, at)) return std::nullopt;
        platform::Vector3 p = ray.GetPoint(at);
        return Vector2(p.x, p.y);
    };
    auto middle = hit(0.5f, 0.5f), left = hit(0, 0.5f), right = hit(1, 0.5f);
    auto bottom = hit(0.5f, 0), top = hit(0.5f, 1 - hudShare);
    if (!middle || !left || !right || !bottom || !top) return std::nullopt;
    // Dividing by the current zoom brings the offsets back to the usual distance: an edge 12 away
    // at zoom 1.5 is stored as 8.
    ViewFootprint view{(left->x - middle->x) / zoom, (right->x - middle->x) / zoom,
                       (bottom->y - middle->y) / zoom, (top->y - middle->y) / zoom};
    // These signs are what FrameView's divisions and clamps rely on.
    if (view.left >= 0 || view.right <= 0 || view.bottom >= 0 || view.top <= 0) return std::nullopt;
    return view;
}

}  // namespace game
