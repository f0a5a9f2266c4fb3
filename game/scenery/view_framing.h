#pragma once
#include <optional>

#include "platform/math/rect.h"
#include "platform/math/vector2.h"

namespace platform {
class Camera;
}

namespace game {

// Where the edges of the view meet the ground, as offsets from the ground point at the
// middle of the screen, for the view at its usual distance: the left and right edges on the
// middle row, the bottom and top edges on the middle column (the top one below the HUD).
struct ViewFootprint {
    float left = -1, right = 1, bottom = -1, top = 1;
};

// The ground point the view centres on and how far it has pulled back (1 = its usual
// distance).
struct Framing {
    platform::Vector2 focus;
    float zoom = 1;
};

// How much farther than usual the view may pull back to keep two subjects in it.
inline constexpr float kMaxFramingZoom = 1.6f;

// Frames `subject`, and `alsoShow` with it when given (the view centres between the two and
// pulls back until both sit well inside it; when they are too far apart for that, `alsoShow`
// stays in the view). With `stage` the view then stays inside the
// stage's ground rectangle grown by `margin`: along an axis where the stage is narrower than
// the view it is centred.
Framing FrameView(platform::Vector2 subject, std::optional<platform::Vector2> alsoShow,
                  const ViewFootprint& view, std::optional<platform::Rect> stage, float margin);

// The footprint of `camera` as it stands, divided by `zoom`, with the top `hudShare` of the
// screen left out; nullopt when an edge of the view misses the ground.
std::optional<ViewFootprint> MeasureFootprint(const platform::Camera& camera, float zoom,
                                              float hudShare);

}  // namespace game
