/*
 * Connects a line drawer to the imposter: the finish callback is set first, then the drawer gets
 * its start.
 */
#include "game/characters/route_drawing.h"

#include "game/path/draw_depth.h"
#include "platform/core/game_object.h"

namespace game {

void RouteDrawing::Start() {
    if (!lineDrawer) return;
    // The drawer may be on another object and outlive this one.
    lineDrawer->OnFinishDrawing =
        [self = platform::Ref<RouteDrawing>(this)](const ComplexPath& route) {
            if (self) self->OnRouteDrawn(route);
        };
    platform::Transform* at = startPoint ? startPoint.get()
                              : imposter ? imposter->transform()
                                         : transform();
    platform::Vector3 start = at->position();
    // Only the depth changes: (3, 5, 0) keeps its x and y and takes DrawPointOffset's z.
    start.z = DrawPointOffset.z;
    lineDrawer->SetUp(start);
}

void RouteDrawing::OnRouteDrawn(const ComplexPath& route) {
    DrawnRoute = route;
    // A route without a vertex path is recorded above but starts no run.
    if (imposter && route.Vertex) imposter->StartRunningDelay(route, runSpeed, runDelay);
}

}  // namespace game
