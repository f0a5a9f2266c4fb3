/*
 * Rolls a crewmate's movement forward in fixed time steps and answers where it stands and what it
 * sees at a given moment. The constructor reads the view cone and the current pose, then lets
 * either the navigation agent or the waypoint route append further poses. The list is its own
 * clock: the pose at index k belongs to time k * kStep, so the helpers append in order and measure
 * elapsed time by the list's size. Queries only read the finished list, and a time past its end
 * gets the last pose.
 */
#include "game/bot/crew_forecast.h"

#include <algorithm>
#include <cmath>

#include "game/characters/crew_mate.h"
#include "game/path/path_maker_controller.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/physics.h"

namespace game {

using platform::Vector2;
using platform::Vector3;

namespace {

Vector2 Ground(Vector3 p) {
    return {p.x, p.y};
}

Vector2 Unit(Vector2 v, Vector2 fallback) {
    const float length = v.magnitude();
    return length > 1e-5f ? v / length : fallback;
}

}  // namespace

// Without an active view reach_ stays 0, which makes Sees answer false. The first pose is pushed
// before any early return, so poses_ is never empty and its last element can be read freely. A
// dead or scared mate keeps that single pose and so stands still in the forecast.
CrewForecast::CrewForecast(const CrewMate& mate, float horizon) : mate_(&mate) {
    const FieldOfView* fov = mate.fov.get();
    if (fov && fov->gameObject()->activeInHierarchy()) {
        reach_ = fov->viewRadius - fov->safeRange;
        cosHalfAngle_ = std::cos(fov->viewAngle * 0.5f * 3.14159265f / 180);
        hearing_ = fov->viewRadius;
        obstacles_ = fov->obstacleMask;
        eyeDepth_ = fov->transform()->position().z;
    }
    const Vector3 forward = fov ? fov->transform()->forward() : mate.transform()->up();
    poses_.push_back({Ground(mate.transform()->position()), Unit(Ground(forward), {0, 1})});
    if (mate.IsDead() || mate.IsScared()) return;
    const auto* agent = mate.GetComponent<platform::NavMeshAgent>();
    if (agent && agent->enabled())
        FollowAgent(mate, horizon);
    else if (mate.CurrentState == State::MoveByPath && mate.wayPoints)
        FollowRoute(mate, horizon);
}

void CrewForecast::Hold(Pose pose, float until) {
    while (static_cast<float>(poses_.size()) * kStep < until) poses_.push_back(pose);
}

// Within a thousandth of the target it returns without adding a pose, and FollowRoute relies on
// that to tell arrival from progress. A step never overshoots: at speed 3 a gap of 0.5 takes two
// poses, 0.3 and 0.5 along the way. At speed 0 poses are still added, so the loop ends.
void CrewForecast::WalkTo(Vector2 to, float speed, float until) {
    while (static_cast<float>(poses_.size()) * kStep < until) {
        Pose pose = poses_.back();
        const Vector2 gap = to - pose.position;
        if (gap.magnitude() < 1e-3f) return;
        pose.facing = Unit(gap, pose.facing);
        pose.position = Vector2::MoveTowards(pose.position, to, speed * kStep);
        poses_.push_back(pose);
    }
}

void CrewForecast::FollowRoute(const CrewMate& mate, float horizon) {
    std::vector<Vector2> route;
    for (const Vector3& p : *mate.wayPoints) route.push_back(Ground(p));
    if (route.size() < 2) return;
    size_t index = static_cast<size_t>(
        std::clamp<int>(mate.waypointIndex, 0, static_cast<int>(route.size()) - 1));
    const bool pingPong = mate.LoopType() == platform::EndOfPathInstruction::Reverse;
    const bool loop = mate.LoopType() == platform::EndOfPathInstruction::Loop;
    // Waypoints reached in a row without a step: past a whole route of them, every point is
    // where the crewmate stands (a route of one place), and it stands there.
    size_t idle = 0;
    while (static_cast<float>(poses_.size()) * kStep < horizon) {
        const size_t before = poses_.size();
        WalkTo(route[index], mate.speed, horizon);
        if (poses_.size() != before) {
            idle = 0;
            continue;
        }
        if (++idle > route.size()) break;
        if (++index >= route.size()) {
            if (pingPong) {
                std::reverse(route.begin(), route.end());
                // After the reversal index 0 is the point just reached, so the walk resumes at 1:
                // A, B, C becomes C, B, A and the next target is B.
                index = 1;
            } else if (loop) {
                index = 0;
            } else {
                break;
            }
        }
    }
    Hold(poses_.back(), horizon);
}

void CrewForecast::FollowAgent(const CrewMate& mate, float horizon) {
    const auto* agent = mate.GetComponent<platform::NavMeshAgent>();
    auto walkPath = [&](Vector3 from, Vector3 to) {
        std::vector<Vector3> corners;
        if (!platform::NavMesh::CalculatePath(from, to, corners)) corners = {to};
        for (const Vector3& c : corners) WalkTo(Ground(c), agent->speed, horizon);
    };
    const Vector3 start = mate.transform()->position();
    if (agent->hasPath()) walkPath(start, agent->destination());
    // A task walker works at each place in turn; a crewmate running to an alarm stops there.
    if (!mate.IsOnAlarm() && !mate.taskPoints.empty()) {
        int task = mate.currentTask;
        float progress = mate.taskProgressFill ? mate.taskProgressFill->fillAmount() : 0;
        // With a path still to walk, the hold after arrival takes the task's full duration.
        // Otherwise only the rest counts: a task of 4 seconds filled to 0.25 holds for 3.
        if (agent->hasPath()) progress = 0;
        const int last = static_cast<int>(mate.taskPoints.size()) - 1;
        // The last task gets no timed hold, as the Hold at the end keeps the mate there up to the
        // horizon.
        while (task < last && static_cast<float>(poses_.size()) * kStep < horizon) {
            const float work = mate.TaskDuration(task) * (1 - progress);
            Hold(poses_.back(),
                 std::min(static_cast<float>(poses_.size()) * kStep + work, horizon));
            progress = 0;
            ++task;
            const auto& point = mate.taskPoints[static_cast<size_t>(task)];
            if (!point) break;
            const Pose here = poses_.back();
            walkPath({here.position.x, here.position.y, 0}, point->position());
        }
    }
    Hold(poses_.back(), horizon);
}

// Rounds to the nearest pose, so 0.26 seconds reads index 3; a negative time reads the present
// one.
CrewForecast::Pose CrewForecast::At(float seconds) const {
    const auto index = static_cast<size_t>(std::max(0.0f, seconds) / kStep + 0.5f);
    return poses_[std::min(index, poses_.size() - 1)];
}

bool CrewForecast::Sees(Vector2 point, float seconds) const {
    if (reach_ <= 0) return false;
    const Pose pose = At(seconds);
    const Vector2 gap = point - pose.position;
    const float distance = gap.magnitude();
    // The lower bound keeps the divisions by distance below away from zero.
    if (distance >= reach_ || distance < 1e-4f) return false;
    if (Vector2::Dot(gap / distance, pose.facing) <= cosHalfAngle_) return false;
    platform::RaycastHit hit;
    // The ray runs level at the eye's depth and ends at the point, so an obstacle behind the point
    // does not hide it.
    const platform::Ray ray({pose.position.x, pose.position.y, eyeDepth_},
                            {gap.x / distance, gap.y / distance, 0});
    return !platform::Physics::Raycast(ray, hit, distance, obstacles_);
}

float CrewForecast::FirstSight(Vector2 point, float from, float until) const {
    for (float t = from; t < until; t += kStep)
        if (Sees(point, t)) return t;
    return -1;
}

}  // namespace game
