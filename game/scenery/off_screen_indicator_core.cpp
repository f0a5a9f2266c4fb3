/*
 * Projects targets to the screen, tests whether they are in view, and slides the others to an edge
 * rectangle.
 */
#include "game/scenery/off_screen_indicator_core.h"

#include <cmath>

#include "platform/render/screen.h"

namespace game::OffScreenIndicatorCore {

using platform::Vector3;

Vector3 GetScreenPosition(const platform::Camera& camera, Vector3 worldPosition) {
    return camera.WorldToScreenPoint(worldPosition);
}

bool IsTargetVisible(Vector3 p) {
    return p.z > 0 && p.x > 0 && p.x < static_cast<float>(platform::Screen::width()) && p.y > 0 &&
           p.y < static_cast<float>(platform::Screen::height());
}

// With c (960, 540) and b (864, 486), a point (2400, 900) in front becomes (1440, 360) from the
// centre, slope 0.25, then (864, 216), and ends at (1824, 756).
void GetArrowIndicatorPositionAndAngle(Vector3& p, float& angle, Vector3 c, Vector3 b) {
    p -= c;
    if (p.z < 0) p = p * -1.0f;
    angle = std::atan2(p.y, p.x);
    const float slope = std::tan(angle);
    p = p.x > 0 ? Vector3(b.x, b.x * slope, 0) : Vector3(-b.x, -b.x * slope, 0);
    if (p.y > b.y)
        p = {b.y / slope, b.y, 0};
    else if (p.y < -b.y)
        p = {-b.y / slope, -b.y, 0};
    p += c;
}

}  // namespace game::OffScreenIndicatorCore
