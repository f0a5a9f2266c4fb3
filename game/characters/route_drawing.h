#pragma once
#include "game/characters/imposter.h"
#include "game/path/complex_path.h"
#include "game/path/curve_line_drawer.h"
#include "platform/core/component.h"

namespace game {

// The owner of a stage's drawn route: when the stage starts it sets the drawing up at
// `startPoint` (the imposter's feet when unset), and it sends the imposter along every route
// the player finishes; the imposter walks from where it stands onto the route's start.
class RouteDrawing : public platform::Behaviour {
public:
    platform::Ref<CurveLineDrawer> lineDrawer;
    platform::Ref<Imposter> imposter;
    platform::Ref<platform::Transform> startPoint;
    float runSpeed = 4;     // world units per second along the route
    float runDelay = 0.2f;  // seconds between letting go and running

    // The last route handed over; empty until one is.
    ComplexPath DrawnRoute;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("lineDrawer", lineDrawer);
        v("imposter", imposter);
        v("startPoint", startPoint);
        v("runSpeed", runSpeed);
        v("runDelay", runDelay);
    }

    void Start() override;

private:
    void OnRouteDrawn(const ComplexPath& route);
};

}  // namespace game
