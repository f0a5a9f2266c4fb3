/*
 * Measures how far the imposter has to travel between two ground points, comparing the walk with
 * trips through manholes. Best is the centre: OnFoot gives the walk, turning at a hazard's corner
 * through Via if needed, and each hatch adds the walk to it, a fixed trip length and the mean walk
 * on from its exits. Infinity stands for no way throughout, so plain comparisons drop such ways.
 * The straight line bounds cost no mesh queries and come first to spare the path searches.
 */
#include "game/bot/ways.h"

#include <algorithm>

#include "game/flow/single_stage_controller.h"
#include "game/stage_objects/manhole.h"
#include "platform/core/game_object.h"
#include "platform/nav/nav_mesh.h"

namespace game {

using platform::Vector2;
using platform::Vector3;

namespace {

constexpr float kInfinite = std::numeric_limits<float>::infinity();
// A mesh path that ends this close to its point arrives: a crewmate walking by a wall stands
// a little off the mesh, which keeps an agent's radius from it.
constexpr float kArrives = 1.0f;

struct MeshWalk {
    float length;
    float gap;  // from the path's end to the point, straight
};

// Adds up the corridor from `from` through its corners. When the mesh gives no path, the straight
// distance with a gap of 0 stands in, which OnFoot counts as arriving.
MeshWalk AlongMesh(Vector2 from, Vector2 to) {
    std::vector<Vector3> corners;
    if (!platform::NavMesh::CalculatePath({from.x, from.y, 0}, {to.x, to.y, 0}, corners) ||
        corners.empty())
        return {(to - from).magnitude(), 0};
    float length = 0;
    Vector2 at = from;
    for (const Vector3& c : corners) {
        length += (Vector2{c.x, c.y} - at).magnitude();
        at = {c.x, c.y};
    }
    // A target off the mesh ends the corridor short of it.
    return {length, (to - at).magnitude()};
}

Vector2 Ground(const platform::Transform& t) {
    const Vector3 p = t.position();
    return {p.x, p.y};
}

}  // namespace

// Empty, busy and inactive manholes are left out, and so is one without partners, so each hatch
// returned has at least one exit.
std::vector<Ways::Hatch> HatchesOf(const SingleStageController& stage) {
    std::vector<Ways::Hatch> hatches;
    for (const auto& object : stage.Manholes) {
        const Manhole* manhole = object ? object->GetComponent<Manhole>() : nullptr;
        if (!manhole || manhole->IsBusy || !object->activeInHierarchy()) continue;
        Ways::Hatch hatch{Ground(*object->transform()), {}};
        for (const auto& partner : manhole->ListLinkedPortals)
            if (partner)
                hatch.exits.push_back(
                    Ground(partner->Hole ? *partner->Hole : *partner->transform()));
        if (!hatch.exits.empty()) hatches.push_back(std::move(hatch));
    }
    return hatches;
}

// The trip's time becomes distance at the given speed: 1.3 seconds at speed 5 count as 6.5 units.
Ways::Ways(std::vector<Hazard> hazards, std::vector<Hatch> hatches, float speed)
    : hazards_(std::move(hazards)),
      hatches_(std::move(hatches)),
      tripLength_(kTripSeconds * speed) {}

// Both ends are sampled, so a walk that starts or ends inside the box crosses it, while a point on
// the edge does not. A length of 1 gives 5 steps of 0.2; a length of 0 still gives one step, which
// avoids dividing by zero.
bool Ways::Hazard::Crossed(Vector2 from, Vector2 to) const {
    // Samples a quarter unit apart: hazards are at least a unit across once grown.
    const int steps = 1 + static_cast<int>((to - from).magnitude() / 0.25f);
    for (int k = 0; k <= steps; ++k) {
        const Vector2 p = from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps));
        if (p.x > min.x && p.x < max.x && p.y > min.y && p.y < max.y) return true;
    }
    return false;
}

bool Ways::Crosses(Vector2 from, Vector2 to) const {
    return std::any_of(hazards_.begin(), hazards_.end(),
                       [&](const Hazard& h) { return h.Crossed(from, to); });
}

// Tries ways with a single turn only; if no corner leaves both straight legs clear of every
// hazard, there is none.
std::optional<Vector2> Ways::Via(Vector2 from, Vector2 to) const {
    constexpr float kClear = 0.35f;  // how far outside a hazard's corner the way turns
    if (!Crosses(from, to)) return to;
    std::optional<Vector2> best;
    float bestLength = 1e9f;
    for (const Hazard& h : hazards_)
        for (const Vector2 wanted : {Vector2{h.min.x - kClear, h.min.y - kClear},
                                     Vector2{h.max.x + kClear, h.min.y - kClear},
                                     Vector2{h.min.x - kClear, h.max.y + kClear},
                                     Vector2{h.max.x + kClear, h.max.y + kClear}}) {
            platform::NavMeshHit hit;
            // The snap distance of 0.3 is less than kClear, so a corner moved onto the mesh still
            // lies outside its own hazard.
            if (!platform::NavMesh::SamplePosition({wanted.x, wanted.y, 0}, hit, 0.3f)) continue;
            const Vector2 corner{hit.position.x, hit.position.y};
            const float length = (corner - from).magnitude() + (to - corner).magnitude();
            if (length >= bestLength || Crosses(from, corner) || Crosses(corner, to)) continue;
            best = corner;
            bestLength = length;
        }
    return best;
}

// The gap of the first leg is added so that the two legs join, but only the last gap decides
// arrival. A path of 8 with a gap of 0.6 gives 8.6 and arrives; with a gap of 1.4 it gives 9.4 and
// does not.
Ways::Walk Ways::OnFoot(Vector2 from, Vector2 to) const {
    const std::optional<Vector2> via = Via(from, to);
    if (!via) return {};
    MeshWalk walk = AlongMesh(from, *via);
    if (*via != to) {
        const MeshWalk rest = AlongMesh(*via, to);
        walk = {walk.length + walk.gap + rest.length, rest.gap};
    }
    return {walk.length + walk.gap, walk.gap <= kArrives};
}

// Exits at 4 and 10 units from the target give 7. Without exits the answer is infinite, which also
// avoids dividing by zero.
float Ways::FromExits(const Hatch& hatch, Vector2 to) const {
    float sum = 0;
    for (const Vector2 exit : hatch.exits) {
        const Walk on = OnFoot(exit, to);
        if (!on.arrives) return kInfinite;
        sum += on.length;
    }
    return hatch.exits.empty() ? kInfinite : sum / static_cast<float>(hatch.exits.size());
}

std::optional<Vector2> Ways::HatchOnWay(Vector2 from, Vector2 to) const {
    if (hatches_.empty()) return std::nullopt;
    return Best(from, to).hatch;
}

float Ways::StraightTrip(const Hatch& hatch, Vector2 from, Vector2 to) const {
    float out = kInfinite;
    // The nearest exit is never farther than the mean of them all, which keeps this a lower bound
    // for the trip.
    for (const Vector2 exit : hatch.exits) out = std::min(out, (to - exit).magnitude());
    return (hatch.at - from).magnitude() + tripLength_ + out;
}

float Ways::AtLeast(Vector2 from, Vector2 to) const {
    float least = (to - from).magnitude();
    for (const Hatch& hatch : hatches_) least = std::min(least, StraightTrip(hatch, from, to));
    return least;
}

Ways::Way Ways::Best(Vector2 from, Vector2 to) const {
    const Walk walk = OnFoot(from, to);
    Way best;
    // A walk that falls short leaves the length infinite, so a trip that arrives wins even if it
    // is longer than the guess for the walk.
    if (walk.arrives) best.length = walk.length;
    for (const Hatch& hatch : hatches_) {
        // The straight lines first: most trips are plainly longer than the walk.
        if (StraightTrip(hatch, from, to) >= best.length) continue;
        const Walk in = OnFoot(from, hatch.at);
        if (!in.arrives) continue;
        const float length = in.length + tripLength_ + FromExits(hatch, to);
        if (length < best.length) best = {length, hatch.at};
    }
    // Only when neither walk nor trip arrives does the guess count; a walk blocked by hazards
    // stays infinite here.
    if (!best.hatch && !walk.arrives) best.length = walk.length;
    return best;
}

}  // namespace game
