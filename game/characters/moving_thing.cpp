#include "game/characters/moving_thing.h"

#include <algorithm>
#include <cmath>

#include "game/flow/constants.h"
#include "game/util/utility.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"

namespace game {

using platform::Vector2;
using platform::Vector3;

namespace {

constexpr float kArrivalDistance = 0.0001f;
constexpr float kTurnShare = 0.2f;  // of the remaining turn, per step

Vector2 Ground(Vector3 p) {
    return {p.x, p.y};
}

}  // namespace

void MovingThing::StartMoving(const ComplexPath& path, float newSpeed) {
    Path = path;
    speed = newSpeed;
    wayPoints = path.Vertex ? path.Vertex->localPoints() : nullptr;
    waypointIndex = 0;
    distanceTravelled = 0;
    pathEnded = false;
    lastPos = transform()->position();
    CurrentState = State::MoveByPath;
}

void MovingThing::StartMoving(const platform::PointArray& twoPoints, float newSpeed) {
    wayPoints = twoPoints;
    speed = newSpeed;
    waypointIndex = 0;
    lastPos = transform()->position();
    CurrentState = State::MoveByPath;
}

void MovingThing::OnFinishMoving() {
    CurrentState = State::Idle;
}

void MovingThing::AdjustPathOffset() {
    if (pathMakerController) pathMakerController->UpdatePoints();
}

void MovingThing::KeepMoving() {
    if (!wayPoints || CurrentState != State::MoveByPath) return;
    const float step = speed * platform::Time::fixedDeltaTime();
    Vector3 position = transform()->position();
    position = Path.Vertex ? StepAlongPath(position, step) : StepToWayPoint(position, step);
    TurnToward(position);
    CurrentVelocity = lastPos - position;
    lastPos = position;
}

Vector3 MovingThing::StepAlongPath(Vector3 position, float step) {
    // Held here: a finishing override may start another route.
    std::shared_ptr<platform::VertexPath> vertex = Path.Vertex;
    // A path without length (all its points in one place) ends at its first step, as a
    // waypoint route to the walker's own position does, rather than never.
    const float length = vertex->length();
    if (length > 0 ? distanceTravelled >= length : pathEnded) return position;
    distanceTravelled += step;
    position = StepEnd(position, vertex->GetPointAtDistance(distanceTravelled, loopType));
    transform()->set_position(position);
    if (distanceTravelled >= length) {
        pathEnded = true;
        OnFinishMoving();
    }
    return position;
}

Vector3 MovingThing::StepToWayPoint(Vector3 position, float step) {
    platform::PointArray route = wayPoints;
    const int count = static_cast<int>(route->size());
    if (waypointIndex < 0 || waypointIndex >= count) return position;
    Vector2 target = Ground((*route)[static_cast<size_t>(waypointIndex)]);
    Vector2 ground = Vector2::MoveTowards(Ground(position), target, step);
    position = {ground.x, ground.y, 0};
    transform()->set_position(position);
    distanceToCurrentPoint = Vector2::Distance(ground, target);
    if (distanceToCurrentPoint <= kArrivalDistance) ++waypointIndex;
    if (waypointIndex >= count) HandleRouteEnd();
    return position;
}

void MovingThing::HandleRouteEnd() {
    switch (loopType) {
        case platform::EndOfPathInstruction::Stop:
            OnFinishMoving();
            break;
        case platform::EndOfPathInstruction::Loop:
            waypointIndex = 0;
            break;
        case platform::EndOfPathInstruction::Reverse:
            // In place: whoever shares the route (its source, for crewmates) sees it reversed.
            waypointIndex = 0;
            reversedWayPoints = platform::MakePointArray({wayPoints->rbegin(), wayPoints->rend()});
            *wayPoints = *reversedWayPoints;
            break;
    }
}

Vector3 MovingThing::StepEnd(Vector3, Vector3 to) const {
    return to;
}

float MovingThing::LocalHeading() const {
    return transform()->localEulerAngles().z;
}

void MovingThing::FaceLocalHeading(float heading) {
    transform()->set_localEulerAngles({0, 0, heading});
}

// Every step that goes somewhere on the ground turns the walker toward it, along X as along Y;
// standing still keeps its facing.
void MovingThing::TurnToward(Vector3 position) {
    if (Vector2::Distance(Ground(lastPos), Ground(position)) <= Constants::EPSILON) return;
    platform::Transform* parent = transform()->parent();
    angle = Utility::GetAngleBetweenPos(Ground(lastPos), Ground(position)) +
            (parent ? parent->localEulerAngles().z : 0);
    angleCurrent = platform::Mathf::LerpAngle(LocalHeading(), angle, kTurnShare);
    FaceLocalHeading(angleCurrent);
}

}  // namespace game
