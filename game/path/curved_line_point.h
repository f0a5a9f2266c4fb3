#pragma once
#include "platform/core/component.h"
#include "platform/math/color.h"

namespace game {

// Marks a point of a line in the authoring tools; the running game gives it no behaviour.
class CurvedLinePoint : public platform::Behaviour {
public:
    bool showGizmo = true;
    float gizmoSize = 0.1f;
    platform::Color gizmoColor{1, 0, 0, 0.5f};

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("showGizmo", showGizmo);
        v("gizmoSize", gizmoSize);
        v("gizmoColor", gizmoColor);
    }
};

}  // namespace game
