/*
 * Decides whether a stage can be played and won by simulating where the first imposter could walk.
 * CheckStage gathers the parts still present, judges the lists, then passes them with the manhole
 * links to CheckNavigation. That builds a Reach, the set of points the imposter can start walking
 * from, and asks it about each goal. Faults are collected in StageFaults rather than logged, so
 * the caller decides what to do with them.
 */
#include "game/flow/stage_check.h"

#include <optional>

#include "game/characters/weapon_controller.h"
#include "game/flow/single_stage_controller.h"
#include "game/flow/stage_parts.h"
#include "platform/core/game_object.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"

namespace game {

using platform::GameObject;
using platform::NavMesh;
using platform::Vector3;

namespace {

// A manhole's hatch is 1.4 wide: the imposter drops in once it stands this close to its middle.
constexpr float kManholeReach = 0.7f;

// Play lies in the X–Y plane, so z is dropped: a part placed nearer or farther in depth must not
// seem out of reach.
Vector3 Ground(const GameObject& part) {
    Vector3 p = part.transform()->position();
    return {p.x, p.y, 0};
}

std::string Named(const GameObject& part) {
    return "\"" + part.name + "\"";
}

bool OnMesh(Vector3 p) {
    platform::NavMeshHit hit;
    return NavMesh::SamplePosition(p, hit, platform::NavMeshAgent::kPlacementRange);
}

// Where the imposter can stand: the mesh around its start and around the way out of every
// manhole it can walk into (and of the manholes those lead to, and so on).
class Reach {
public:
    Reach(Vector3 start, const std::vector<GameObject*>& manholes,
          const std::vector<std::vector<size_t>>& links)
        : starts_{start} {
        std::vector<bool> entered(manholes.size(), false);
        // Passes repeat until one adds nothing, because a new start can bring an earlier manhole
        // into reach. If manhole 2 leads to manhole 3, and manhole 0 can be walked to from there,
        // the next pass enters 0. Each manhole is entered at most once, so the loop ends.
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t k = 0; k < manholes.size(); ++k) {
                if (entered[k] || !Within(Ground(*manholes[k]), kManholeReach)) continue;
                entered[k] = grew = true;
                for (size_t l : links[k]) starts_.push_back(Ground(*manholes[l]));
            }
        }
    }

    // Whether the imposter can walk to within `distance` of the point.
    bool Within(Vector3 point, float distance) const {
        std::vector<Vector3> corners;
        // A path may stop short of the point, so its last corner is measured and not just its
        // existence. A path ending 0.5 from a hatch passes for a reach of 0.7; one ending 0.9 away
        // does not.
        for (Vector3 start : starts_)
            if (NavMesh::CalculatePath(start, point, corners) &&
                Vector3::Distance(corners.back(), point) <= distance)
                return true;
        return false;
    }

private:
    std::vector<Vector3> starts_;
};

void CheckNavigation(GameObject& imposter, const std::vector<GameObject*>& crew,
                     const std::vector<GameObject*>& boxes,
                     const std::vector<GameObject*>& manholes,
                     const std::vector<std::vector<size_t>>& links, StageFaults& faults) {
    // This fault and the next end the check at once: without a mesh or a start on it every goal
    // would be reported as unreachable, hiding the real cause.
    if (!NavMesh::hasData()) {
        faults.blocking.push_back("no floor to walk on: the navigation mesh could not be built");
        return;
    }
    if (!OnMesh(Ground(imposter))) {
        faults.blocking.push_back("the imposter " + Named(imposter) +
                                  " stands off the navigation mesh");
        return;
    }
    Reach reach(Ground(imposter), manholes, links);
    const float strike = WeaponController::MinRange;
    for (GameObject* c : crew) {
        if (!OnMesh(Ground(*c))) {
            faults.blocking.push_back("crewmate " + Named(*c) + " stands off the navigation mesh");
            // One fault per crewmate is enough, so one standing off the mesh is not tested for
            // reach as well.
            continue;
        }
        bool met = false;
        // One reachable place is enough, since the crewmate comes there by itself on its round.
        for (Vector3 place : parts::CrewPlaces(*c)) met = met || reach.Within(place, strike);
        if (!met) faults.blocking.push_back("crewmate " + Named(*c) + " cannot be reached");
    }
    for (GameObject* box : boxes)
        if (!reach.Within(Ground(*box), strike))
            faults.blocking.push_back("loot box " + Named(*box) + " cannot be reached");
}

}  // namespace

StageFaults CheckStage(const SingleStageController& stage) {
    StageFaults faults;
    faults.unbounded = CheckLimits(stage);
    if (!faults.unbounded.empty()) return faults;
    // Boxes and manholes are picked out of Loots and Obstacles because SetUp, which fills
    // LootBoxes and Manholes, has not run on this copy yet.
    std::vector<GameObject*> imposters, crew, boxes, manholes;
    for (const auto& i : stage.Imposters)
        if (i) imposters.push_back(i.get());
    for (const auto& c : stage.CrewMates)
        if (c) crew.push_back(c.get());
    for (const auto& loot : stage.Loots)
        if (loot && parts::IsLootBox(*loot)) boxes.push_back(loot.get());
    for (const auto& o : stage.Obstacles)
        if (o && parts::ManholeIndex(*o->gameObject())) manholes.push_back(o->gameObject());

    if (imposters.empty()) faults.blocking.push_back("no imposter");
    if (stage.Floors().empty())
        faults.blocking.push_back("no floor: none is listed and no child is named Floor");
    if (crew.empty() && boxes.empty())
        faults.blocking.push_back("no goal: no crewmate or loot box to finish");
    std::vector<std::optional<int>> indices;
    for (GameObject* m : manholes) indices.push_back(parts::ManholeIndex(*m));
    // The same PortalLinks that SetUp uses, so the check and the game agree on which manholes are
    // joined.
    const std::vector<std::vector<size_t>> links = PortalLinks(indices);
    for (size_t k = 0; k < manholes.size(); ++k)
        if (links[k].empty())
            faults.minor.push_back("manhole " + Named(*manholes[k]) + " has no partner of index " +
                                   std::to_string(*indices[k]));
    // Only the first imposter still present is tried as the walker. Faults found above do not stop
    // this step, so one run reports both kinds.
    if (!imposters.empty() && stage.GetComponentInChildren<platform::NavMeshSurface>(true))
        CheckNavigation(*imposters.front(), crew, boxes, manholes, links, faults);
    return faults;
}

std::string Describe(const std::vector<std::string>& reasons) {
    std::string text;
    for (const std::string& r : reasons) text += (text.empty() ? "" : "; ") + r;
    return text;
}

}  // namespace game
