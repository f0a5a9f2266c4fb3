#pragma once
#include "game/path/complex_path.h"
#include "game/path/curve_line_drawer.h"
#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace game {

// The owner of a stage's drawn route: it starts the drawing at `startPoint` when the stage
// starts and receives the finished route. This is the one place a drawn route is handed on.
class RouteDrawing : public platform::Behaviour {
public:
    platform::Ref<CurveLineDrawer> lineDrawer;
    platform::Ref<platform::Transform> startPoint;  // this object when unset

    // The last route handed over; empty until one is.
    ComplexPath DrawnRoute;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("lineDrawer", lineDrawer);
        v("startPoint", startPoint);
    }

    void Start() override;

private:
    void OnRouteDrawn(const ComplexPath& route);
};

}  // namespace game
