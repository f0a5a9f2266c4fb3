#include "platform/nav/nav_mesh_agent.h"

#include <DetourCommon.h>

#include <cmath>
#include <vector>

#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/math/checked_cast.h"
#include "platform/math/mathf.h"
#include "platform/nav/nav_crowd.h"
#include "platform/nav/nav_mesh.h"

namespace platform {

namespace {

// Game code moving the object by more than this teleports the agent.
constexpr float kMovedEpsilon = 1e-3f;
constexpr float kTurnSpeedEpsilon = 1e-2f;
// Detour's steering closes in on a goal ever more slowly, so an agent asked to stop right on
// it counts as there this close.
constexpr float kArrivalTolerance = 0.05f;
// Bounds that keep Detour's arithmetic finite; no character comes near them.
constexpr float kMaxAgentHeight = 100.0f;
constexpr float kMaxAgentSpeed = 10000.0f;

float HeadingOfDirection(Vector3 d) {
    return std::atan2(-d.x, d.y) * Mathf::Rad2Deg;
}

}  // namespace

Quaternion NavMeshAgent::UprightRotation(float heading) {
    return Quaternion::AngleAxis(heading, Vector3::forward()) *
           Quaternion::AngleAxis(-90, Vector3::right());
}

float NavMeshAgent::HeadingOf(const Quaternion& rotation) {
    Vector3 forward = rotation * Vector3::forward(), up = rotation * Vector3::up();
    return HeadingOfDirection(std::fabs(forward.z) <= std::fabs(up.z) ? forward : up);
}

dtCrowdAgent* NavMeshAgent::Agent() const {
    dtCrowd* crowd = NavCrowd::crowd();
    return crowd && crowdIndex_ >= 0 ? crowd->getEditableAgent(crowdIndex_) : nullptr;
}

bool NavMeshAgent::Arrived() const {
    return hasPath_ && remainingDistance_ <= std::max(stoppingDistance, kArrivalTolerance);
}

dtCrowdAgentParams NavMeshAgent::Params() {
    dtCrowdAgentParams p{};
    // The crowd's grids turn positions ± radius into cell numbers, so every size stays finite
    // and within what the crowd was made for.
    p.radius = ClampFinite(radius, 0.0f, NavCrowd::kMaxAgentRadius);
    p.height = ClampFinite(height, 0.01f, kMaxAgentHeight);
    p.maxAcceleration = ClampFinite(acceleration, 0.0f, kMaxAgentSpeed);
    p.maxSpeed = isStopped ? 0 : ClampFinite(speed, 0.0f, kMaxAgentSpeed);
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_SEPARATION;
    // Avoidance also shies away from the mesh edge, where a goal taken from off the mesh
    // lies; the last stretch goes straight (the crowd still pushes overlapping agents apart).
    if (obstacleAvoidance && (!hasPath_ || remainingDistance_ > p.radius * 2))
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.userData = this;
    return p;
}

void NavMeshAgent::OnEnable() {
    NavCrowd::Add(this);
    writtenRotation_ = {0, 0, 0, 0};  // the next update reads the facing from the object
    if (NavCrowd::crowd()) Place(transform()->position());
}

void NavMeshAgent::OnDisable() {
    Leave();
    hasPath_ = false;
    remainingDistance_ = 0;
    NavCrowd::Remove(this);
}

void NavMeshAgent::OnDestroy() {
    OnDisable();
}

bool NavMeshAgent::Place(Vector3 position) {
    Leave();
    Vector3 onMesh;
    dtCrowd* crowd = NavCrowd::crowd();
    if (!crowd || !NavMesh::FindNearest(position, kPlacementRange, onMesh)) {
        Debug::LogError("NavMeshAgent: " + gameObject()->name +
                        " is not close enough to the navigation mesh");
        return false;
    }
    float p[3];
    ToRecast(onMesh, p);
    dtCrowdAgentParams params = Params();
    crowdIndex_ = crowd->addAgent(p, &params);
    if (crowdIndex_ < 0) {
        Debug::LogError("NavMeshAgent: no room in the crowd for " + gameObject()->name);
        return false;
    }
    WritePose(onMesh);
    return true;
}

void NavMeshAgent::Leave() {
    if (dtCrowd* crowd = NavCrowd::crowd(); crowd && crowdIndex_ >= 0)
        crowd->removeAgent(crowdIndex_);
    crowdIndex_ = -1;
}

void NavMeshAgent::Rejoin() {
    bool hadPath = hasPath_;
    hasPath_ = false;
    if (Place(transform()->position()) && hadPath) SetDestination(destination_);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    dtCrowdAgent* ag = Agent();
    Vector3 onMesh;
    dtPolyRef targetRef = ag && ag->corridor.getFirstPoly()
                              ? NavMesh::FindNearest(target, NavMesh::kAnywhere, onMesh)
                              : 0;
    if (!targetRef) {
        Debug::LogError(
            "NavMeshAgent: SetDestination needs an active agent on a navigation mesh (" +
            gameObject()->name + ")");
        return false;
    }
    float t[3];
    ToRecast(onMesh, t);
    NavCrowd::crowd()->requestMoveTarget(crowdIndex_, targetRef, t);
    // Plan the whole corridor now so remaining distance is right straight away; the crowd
    // would otherwise plan it over the next frames.
    std::vector<dtPolyRef> polys;
    Vector3 end = NavMesh::FindCorridor(ag->corridor.getFirstPoly(), FromRecast(ag->npos),
                                        targetRef, onMesh, polys);
    float e[3];
    ToRecast(end, e);
    ag->corridor.setCorridor(e, polys.data(), static_cast<int>(polys.size()));
    ag->boundary.reset();
    ag->partial = polys.back() != targetRef;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetReplanTime = 0;
    destination_ = onMesh;
    hasPath_ = true;
    MeasureRemaining();
    if (Arrived()) Arrive();
    return true;
}

void NavMeshAgent::ResetPath() {
    if (dtCrowd* crowd = NavCrowd::crowd(); crowd && crowdIndex_ >= 0) {
        crowd->resetMoveTarget(crowdIndex_);
        Halt();
    }
    hasPath_ = false;
    remainingDistance_ = 0;
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!isActiveAndEnabled()) return false;
    hasPath_ = false;
    remainingDistance_ = 0;
    return Place(position);
}

Vector3 NavMeshAgent::velocity() const {
    dtCrowdAgent* ag = Agent();
    return ag ? FromRecast(ag->vel) : Vector3::zero();
}

Vector3 NavMeshAgent::nextPosition() const {
    dtCrowdAgent* ag = Agent();
    return ag ? FromRecast(ag->npos) : transform()->position();
}

void NavMeshAgent::MeasureRemaining() {
    dtCrowdAgent* ag = Agent();
    if (!ag || !hasPath_) return;
    const dtPathCorridor& c = ag->corridor;
    remainingDistance_ = NavMesh::StraightPathLength(
        FromRecast(c.getPos()), FromRecast(c.getTarget()), c.getPath(), c.getPathCount());
}

// Within the stopping distance the agent stops where it is; the destination stays.
void NavMeshAgent::Arrive() {
    NavCrowd::crowd()->resetMoveTarget(crowdIndex_);
    Halt();
    hasPath_ = false;
    remainingDistance_ = std::min(remainingDistance_, stoppingDistance);
}

void NavMeshAgent::Halt() {
    if (dtCrowdAgent* ag = Agent()) {
        ag->vel[0] = ag->vel[1] = ag->vel[2] = 0;
        ag->nvel[0] = ag->nvel[1] = ag->nvel[2] = 0;
    }
}

void NavMeshAgent::WritePose(Vector3 position) {
    if (!updatePosition) return;
    Transform* t = transform();
    if (position == writtenTarget_ && t->position() == writtenPosition_) return;
    t->set_position(position);
    writtenTarget_ = position;
    writtenPosition_ = t->position();
}

void NavMeshAgent::BeforeStep() {
    if (crowdIndex_ < 0) return;
    Transform* t = transform();
    // Game code that moved the object has teleported the agent; its path follows it.
    if (updatePosition && Vector3::Distance(t->position(), writtenPosition_) > kMovedEpsilon)
        Rejoin();
    if (!(t->rotation() == writtenRotation_)) facing_ = HeadingOf(t->rotation());
    dtCrowdAgent* ag = Agent();
    if (!ag) return;
    dtCrowdAgentParams params = Params();
    NavCrowd::crowd()->updateAgentParameters(crowdIndex_, &params);
    // Speed is a cap: lowering it (to 0 for an attack, or by stopping) holds the agent at once
    // instead of letting it coast for as long as its acceleration needs to brake.
    float v = dtVlen(ag->vel);
    if (v > params.maxSpeed) dtVscale(ag->vel, ag->vel, params.maxSpeed / v);
}

void NavMeshAgent::AfterStep(float dt) {
    dtCrowdAgent* ag = Agent();
    if (!ag) return;
    MeasureRemaining();
    if (Arrived()) Arrive();
    WritePose(FromRecast(ag->npos));
    Vector3 v = FromRecast(ag->vel);
    if (Vector2(v.x, v.y).magnitude() > kTurnSpeedEpsilon)
        facing_ = Mathf::MoveTowardsAngle(facing_, HeadingOfDirection(v), angularSpeed * dt);
    if (!updateRotation) return;
    Quaternion upright = UprightRotation(facing_);
    Transform* t = transform();
    if (upright == writtenUpright_ && t->rotation() == writtenRotation_) return;
    t->set_rotation(upright);
    writtenUpright_ = upright;
    writtenRotation_ = t->rotation();
}

}  // namespace platform
