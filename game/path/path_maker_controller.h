#pragma once
#include <vector>

#include "game/path/point_array_fields.h"
#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/render/line_renderer.h"

namespace game {

// The stored route of a crewmate or a moving obstacle. Authoring lays control objects out in
// `ListTransforms` and `UpdatePoints` turns them into the smooth `WayPoints`, saved with the
// stage template; in play the stored `WayPoints` are walked as they are.
class PathMakerController : public platform::Behaviour {
public:
    platform::Ref<platform::LineRenderer> LineRenderer;
    std::vector<platform::Ref<platform::Transform>> ListTransforms;  // the first is `Body`
    platform::PointArray WayPoints;
    platform::Ref<platform::Transform> Body;

    // Appends a control object at `point`, mirrored through the origin when the controller is
    // turned half round.
    void AddPoint(platform::Vector3 point);
    void UpdatePoints();
    // Puts every waypoint on the draw depth.
    void Refresh();

    void Awake() override;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("LineRenderer", LineRenderer);
        v("ListTransforms", ListTransforms);
        v("WayPoints", WayPoints);
        v("Body", Body);
    }
};

}  // namespace game
