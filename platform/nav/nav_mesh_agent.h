#pragma once
#include <DetourCrowd.h>

#include "platform/core/component.h"
#include "platform/math/quaternion.h"

namespace platform {

// Walks its object over the navigation mesh. While enabled it keeps the object upright on the
// mesh (up along world -Z, forward along its facing) and turns the facing toward the travel
// direction at angularSpeed. Paths are found when asked for, so pathPending is always false.
class NavMeshAgent : public Behaviour {
public:
    // How far an agent may stand from the mesh and still be put on it.
    static constexpr float kPlacementRange = 2.0f;

    float speed = 3.5f;
    float angularSpeed = 120;  // degrees per second
    float acceleration = 8;
    float stoppingDistance = 0;
    float radius = 0.5f;
    float height = 2;
    bool isStopped = false;  // keeps the path but does not move
    bool updatePosition = true;
    bool updateRotation = true;
    // Steers round other agents and away from the mesh edge while it walks; without it the
    // agent goes straight along its path and is only pushed off agents it runs into.
    bool obstacleAvoidance = true;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("speed", speed);
        v("angularSpeed", angularSpeed);
        v("acceleration", acceleration);
        v("stoppingDistance", stoppingDistance);
        v("radius", radius);
        v("height", height);
        v("isStopped", isStopped);
        v("updatePosition", updatePosition);
        v("updateRotation", updateRotation);
        v("obstacleAvoidance", obstacleAvoidance);
    }

    // A target off the mesh is replaced by the nearest point on it.
    bool SetDestination(Vector3 target);
    Vector3 destination() const { return destination_; }
    void set_destination(Vector3 target) { SetDestination(target); }
    void ResetPath();
    void Stop() { isStopped = true; }
    // Moves the agent to the mesh point nearest to position, dropping its path.
    bool Warp(Vector3 position);

    // Length of the straight path to the end of the corridor.
    float remainingDistance() const { return remainingDistance_; }
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    Vector3 velocity() const;
    Vector3 nextPosition() const;
    // Heading in degrees: 0 along +Y, growing counter-clockwise.
    float facing() const { return facing_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The rotation of an upright agent object facing heading h.
    static Quaternion UprightRotation(float heading);
    // The heading an object faces: its forward axis, or its +Y when forward points up or down.
    static float HeadingOf(const Quaternion& rotation);

private:
    friend class NavCrowd;
    bool Place(Vector3 position);
    void Leave();
    void ForgetCrowd() { crowdIndex_ = -1; }
    void Rejoin();
    void BeforeStep();
    void AfterStep(float dt);
    void MeasureRemaining();
    bool Arrived() const;
    void Arrive();
    void Halt();
    void WritePose(Vector3 position);
    dtCrowdAgentParams Params();
    dtCrowdAgent* Agent() const;

    int crowdIndex_ = -1;
    Vector3 destination_;
    bool hasPath_ = false;
    float remainingDistance_ = 0;
    float facing_ = 0;
    // What this agent last wrote, to tell its own writes from the game code's.
    Vector3 writtenTarget_, writtenPosition_;
    Quaternion writtenUpright_{0, 0, 0, 0}, writtenRotation_{0, 0, 0, 0};
};

}  // namespace platform
