#pragma once
#include <vector>

#include "game/characters/animation_event_controller.h"
#include "game/flow/enums.h"
#include "game/path/complex_path.h"
#include "game/path/path_maker_controller.h"
#include "platform/bezier/point_array.h"
#include "platform/bezier/vertex_path.h"
#include "platform/core/component.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace game {

// Anything on a stage that travels along a route: a smoothed path walked by distance, or a
// plain array of waypoints walked point after point on the ground. It moves only when the stage
// calls KeepMoving, once per physics step, and only in state MoveByPath.
//
// The overridable operations, in this order: both StartMoving forms, OnFinishMoving,
// KeepMoving, LocalHeading, FaceLocalHeading, StepEnd. A subclass that overrides one
// StartMoving form brings the other back into view with `using MovingThing::StartMoving;`.
class MovingThing : public platform::Behaviour {
public:
    platform::Vector3 lastPos;       // world position at the end of the previous active step
    platform::PointArray wayPoints;  // the current route's points
    float speed = 0;                 // world units per second
    int waypointIndex = 0;           // the waypoint being approached
    ComplexPath Path;                // the smoothed path of the current route
    // Previous position minus new position, on every active step.
    platform::Vector3 CurrentVelocity;
    State CurrentState = State::Idle;

    // Walks the path's vertex path by distance from its start.
    virtual void StartMoving(const ComplexPath& path, float newSpeed);
    // Walks `twoPoints` (held, not copied) point after point; leaves `Path` as it is.
    virtual void StartMoving(const platform::PointArray& twoPoints, float newSpeed);
    virtual void OnFinishMoving();
    // One physics step of movement and turning.
    virtual void KeepMoving();
    // Rebuilds the stored route from its control objects.
    void AdjustPathOffset();
    // The walker's heading in its parent's frame, and a turn to another. A route walker lies
    // turned by Euler (0, 0, heading) with its model stood up under it; a walker that keeps an
    // upright pose of its own overrides both.
    virtual float LocalHeading() const;
    virtual void FaceLocalHeading(float heading);
    // Where a step along a smoothed path from `from` toward `to` ends: at `to` for a walker
    // whose route is laid out clear of everything, short of walls and furniture for one that
    // runs a route drawn by a finger.
    virtual platform::Vector3 StepEnd(platform::Vector3 from, platform::Vector3 to) const;
    // What the walker does at its route's end (read by the autoplay bot's forecasts).
    platform::EndOfPathInstruction LoopType() const { return loopType; }
    // The stored route it walks once play starts; empty without one.
    platform::PointArray StoredRoute() const {
        return pathMakerController ? pathMakerController->WayPoints : nullptr;
    }

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("hitBox", hitBox);
        v("rigid", rigid);
        v("loopType", loopType);
        v("animEventControllers", animEventControllers);
        v("moveType", moveType);
        v("pathMakerController", pathMakerController);
    }

protected:
    platform::Ref<platform::Collider> hitBox;
    platform::Ref<platform::Rigidbody> rigid;
    float distanceTravelled = 0;  // along the smoothed path
    platform::PointArray reversedWayPoints;
    float distanceToCurrentPoint = 0;  // on the ground, after the last step
    float angle = 0;                   // facing aimed at, degrees
    float angleCurrent = 0;            // facing applied, degrees
    platform::EndOfPathInstruction loopType = platform::EndOfPathInstruction::Stop;
    std::vector<platform::Ref<AnimationEventController>> animEventControllers;
    MoveType moveType = MoveType::Walk;
    platform::Ref<PathMakerController> pathMakerController;

private:
    bool pathEnded = false;  // the smoothed-path run has called OnFinishMoving
    platform::Vector3 StepAlongPath(platform::Vector3 position, float step);
    platform::Vector3 StepToWayPoint(platform::Vector3 position, float step);
    void HandleRouteEnd();
    void TurnToward(platform::Vector3 position);
};

}  // namespace game
