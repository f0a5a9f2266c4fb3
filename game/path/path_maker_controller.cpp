/*
 * Converts control objects into the waypoints of a route and shows them as a line. AddPoint
 * appends an object and, when there is a LineRenderer, runs UpdatePoints, which replaces WayPoints
 * according to how many control objects are left. Refresh works on the stored array alone and does
 * not update the line.
 */
#include "game/path/path_maker_controller.h"

#include <cmath>
#include <string>

#include "game/flow/constants.h"
#include "game/path/curve_line_smoother.h"
#include "game/path/draw_depth.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/material.h"

namespace game {

using platform::MakePointArray;
using platform::Vector3;

void PathMakerController::Awake() {
    if (!LineRenderer) LineRenderer = GetComponent<platform::LineRenderer>();
    // The route's texture repeats once per line width, so its dashes keep their shape.
    if (LineRenderer && LineRenderer->sharedMaterial() && LineRenderer->startWidth > 0)
        LineRenderer->sharedMaterial()->SetTextureScale("_MainTex",
                                                        {1 / LineRenderer->startWidth, 1});
}

void PathMakerController::AddPoint(Vector3 point) {
    // Body takes index 0, so the first object added to an empty list is named "Point 1".
    if (ListTransforms.empty()) ListTransforms.push_back(Body);
    platform::GameObject* pointObject =
        gameObject()->scene()->CreateObject("Point " + std::to_string(ListTransforms.size()));
    pointObject->transform()->SetParent(transform());
    // Accepts 180 and -180 degrees alike; the point (2, 1) then becomes (-2, -1) with its Z kept.
    if (std::abs(std::abs(transform()->eulerAngles().z) - 180) < Constants::EPSILON)
        point = {-point.x, -point.y, point.z};
    pointObject->transform()->set_position(point);
    ListTransforms.push_back(pointObject->transform());
    if (LineRenderer) UpdatePoints();
}

void PathMakerController::UpdatePoints() {
    // Drops references to objects that no longer exist, before the count chooses the shape and
    // positions are read.
    std::erase_if(ListTransforms, [](const auto& t) { return !t; });
    const size_t n = ListTransforms.size();
    if (n >= 3) {
        WayPoints =
            CurveLineSmoother::GetBezierCurvePoints(ListTransforms, Body.get())->localPoints();
        // Lifts points lying at Z zero to -0.1 and leaves other heights alone, whereas Refresh
        // forces every point to the draw depth.
        for (Vector3& p : *WayPoints)
            if (std::abs(p.z) <= Constants::EPSILON) p += DrawPointOffset;
    } else if (n == 2) {
        WayPoints = MakePointArray({ListTransforms[0]->position(), ListTransforms[1]->position()});
    } else if (!WayPoints) {
        // With fewer than two control objects an existing route is kept; this single point just
        // ensures that WayPoints is not null below.
        WayPoints = MakePointArray({(Body ? Body.get() : transform())->position()});
    }
    if (LineRenderer) LineRenderer->SetPositions(*WayPoints);
}

void PathMakerController::Refresh() {
    if (!WayPoints) return;
    for (Vector3& p : *WayPoints)
        if (std::abs(p.z - DrawPointOffset.z) > Constants::EPSILON) p.z = DrawPointOffset.z;
}

}  // namespace game
