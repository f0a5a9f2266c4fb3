#include "game/path/route_drawing.h"

#include "game/path/draw_depth.h"

namespace game {

void RouteDrawing::Start() {
    if (!lineDrawer) return;
    lineDrawer->OnFinishDrawing = [this](const ComplexPath& route) { OnRouteDrawn(route); };
    platform::Vector3 start = (startPoint ? startPoint.get() : transform())->position();
    start.z = DrawPointOffset.z;
    lineDrawer->SetUp(start);
}

void RouteDrawing::OnRouteDrawn(const ComplexPath& route) {
    // The imposter's route-following entry is not in the game yet; it is to take the route here.
    DrawnRoute = route;
}

}  // namespace game
