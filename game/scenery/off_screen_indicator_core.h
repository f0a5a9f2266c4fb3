#pragma once
#include "platform/math/vector3.h"
#include "platform/render/camera.h"

namespace game {

// Screen geometry of the off-screen indicators, in pixels from the bottom-left corner.
namespace OffScreenIndicatorCore {

// The camera's projection of a world point; z is its depth in front of the camera.
platform::Vector3 GetScreenPosition(const platform::Camera& camera,
                                    platform::Vector3 worldPosition);
// In front of the camera and strictly inside the screen.
bool IsTargetVisible(platform::Vector3 screenPosition);
// Moves `screenPosition` onto the rectangle of half-size `screenBounds` around `screenCentre`,
// on the ray from the centre toward the target (mirrored through the centre when the target is
// behind the camera), and gives that ray's direction in radians.
void GetArrowIndicatorPositionAndAngle(platform::Vector3& screenPosition, float& angle,
                                       platform::Vector3 screenCentre,
                                       platform::Vector3 screenBounds);

}  // namespace OffScreenIndicatorCore

}  // namespace game
