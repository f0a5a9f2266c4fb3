/*
 * Measures a stage's object tree against the fixed bounds in StageLimits and returns one readable
 * sentence per breach. A single checker object does the work in three passes that share its state:
 * a count of the objects, a box built around the floors, then a recursive visit that tests each
 * object's place, scale and component settings against that box and the limits. The first two
 * passes can end the run early, because the visit relies on a tree of bounded size and on a
 * finished box. Faults gather in one list in the order they are found.
 */
#include "game/flow/stage_limits.h"

#include <cmath>
#include <cstdio>

#include "game/characters/crew_mate.h"
#include "game/flow/single_stage_controller.h"
#include "game/path/path_maker_controller.h"
#include "game/stage_objects/saw.h"
#include "game/stage_objects/trap.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

namespace game {

using platform::Bounds;
using platform::Transform;
using platform::Vector3;

namespace {

// %g keeps six significant digits and drops trailing zeros, so 2.50 reads "2.5"; its longest
// output fits the buffer.
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string Point(Vector3 p) {
    return "(" + Number(p.x) + ", " + Number(p.y) + ", " + Number(p.z) + ")";
}

class LimitCheck {
public:
    explicit LimitCheck(const SingleStageController& stage) : stage_(stage) {}

    std::vector<std::string> Run() {
        // Must come first: it bounds the recursion of the visit below. An oversized tree yields
        // this one fault and nothing else.
        if (!CountObjects(*stage_.transform())) return faults_;
        if (!FloorBox()) return faults_;
        Visit(*stage_.transform());
        // The total is complete only after the visit, so this test has to follow it.
        if (characters_ > StageLimits::kMaxCharacters)
            faults_.push_back(std::to_string(characters_) + " characters, over the " +
                              std::to_string(StageLimits::kMaxCharacters) + " a stage may hold");
        return faults_;
    }

private:
    // False once the tree holds more objects than the limit, counting no further.
    bool CountObjects(const Transform& t) {
        if (++objects_ > StageLimits::kMaxObjects) {
            faults_.push_back("more than " + std::to_string(StageLimits::kMaxObjects) +
                              " objects, the most a stage may hold");
            return false;
        }
        // A false passes straight up through all the callers, so the fault is added once.
        for (int i = 0; i < t.childCount(); ++i)
            if (!CountObjects(*t.GetChild(i))) return false;
        return true;
    }

    // The floors' box grown by the margin; false when a floor reaches past the limit.
    bool FloorBox() {
        bool first = true;
        Vector3 low, high;
        for (const platform::MeshRenderer* floor : stage_.Floors()) {
            // What is walked is the floor's collider; a floor without one is its mesh.
            const auto* collider = floor->GetComponent<platform::Collider>();
            const Bounds b = collider ? collider->bounds() : floor->bounds();
            const Vector3 a = b.min(), c = b.max();
            // The largest distance from zero along x or y; z is not counted. A floor from -12 to 5
            // in x and -3 to 4 in y reaches 12.
            const float reach = std::fmax(std::fmax(std::fabs(a.x), std::fabs(c.x)),
                                          std::fmax(std::fabs(a.y), std::fabs(c.y)));
            // Negated rather than written as > so that a NaN reach is refused too.
            if (!(reach <= StageLimits::kMaxFloorReach)) {
                faults_.push_back("floor \"" + floor->gameObject()->name + "\" reaches " +
                                  Number(reach) + " m from the middle, past the " +
                                  Number(StageLimits::kMaxFloorReach) + " m a stage may span");
                return false;
            }
            // The first floor seeds both corners; otherwise the box would be stretched to take in
            // their starting values.
            low = first ? a : Vector3::Min(low, a);
            high = first ? c : Vector3::Max(high, c);
            first = false;
        }
        // No floor is a fault of its own, said by the stage check; positions are then not
        // held to a box.
        const Vector3 margin(StageLimits::kMargin, StageLimits::kMargin, StageLimits::kMargin);
        // Bounds takes a centre and a full size, hence the doubled margin: floors from 0 to 10
        // with a margin of 2 give centre 5 and size 14, which is -2 to 12.
        box_ = first ? Bounds() : Bounds((low + high) * 0.5f, high - low + margin * 2);
        hasBox_ = !first;
        return true;
    }

    // A NaN or infinite coordinate is outside even when there is no box to test against.
    bool Inside(Vector3 p) const {
        const bool finite = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
        return finite && (!hasBox_ || box_.Contains(p));
    }

    void Say(const Transform& t, const std::string& what) {
        faults_.push_back("\"" + t.gameObject()->name + "\" " + what);
    }

    void Range(const Transform& t, const std::string& field, float value, float max,
               const char* unit) {
        // Both ends are allowed. NaN fails both comparisons and so is reported.
        if (value >= 0 && value <= max) return;
        Say(t, field + " " + Number(value) + " is outside 0 to " + Number(max) + unit);
    }

    // An object outside is said once, not again for each of its children.
    void Visit(const Transform& t, bool saidOutside = false) {
        const bool outside = !Inside(t.position());
        if (outside && !saidOutside)
            Say(t, "stands at " + Point(t.position()) + ", outside the stage");
        const Vector3 s = t.localScale();
        // The sign is ignored, so a mirrored scale of -1 passes. One bad axis is enough, as the
        // message shows all three.
        for (float k : {s.x, s.y, s.z})
            if (!(std::fabs(k) <= StageLimits::kMaxScale)) {
                Say(t, "has the scale " + Point(s) + ", past " + Number(StageLimits::kMaxScale));
                break;
            }
        // Only the first stray point of a route is reported.
        if (const auto* route = t.GetComponent<PathMakerController>(); route && route->WayPoints)
            for (size_t i = 0; i < route->WayPoints->size(); ++i)
                if (!Inside((*route->WayPoints)[i])) {
                    Say(t, "WayPoints[" + std::to_string(i) + "] " + Point((*route->WayPoints)[i]) +
                               " lies outside the stage");
                    break;
                }
        if (t.GetComponent<Character>()) ++characters_;
        if (const auto* mate = t.GetComponent<CrewMate>()) {
            Range(t, "CrewMate.moveSpeed", mate->moveSpeed, StageLimits::kMaxSpeed, " m/s");
            for (size_t i = 0; i < mate->taskDurations.size(); ++i)
                Range(t, "CrewMate.taskDurations[" + std::to_string(i) + "]",
                      mate->taskDurations[i], StageLimits::kMaxSeconds, " s");
        }
        if (const auto* trap = t.GetComponent<Trap>()) {
            Range(t, "trap activeTime", trap->activeTime, StageLimits::kMaxSeconds, " s");
            Range(t, "trap cooldown", trap->cooldown, StageLimits::kMaxSeconds, " s");
        }
        if (const auto* saw = t.GetComponent<Saw>())
            Range(t, "Saw.moveSpeed", saw->MoveSpeed(), StageLimits::kMaxSpeed, " m/s");
        // The flag stays set all the way down a branch, but it silences only the position message;
        // scales, routes and settings below are still checked.
        for (int i = 0; i < t.childCount(); ++i) Visit(*t.GetChild(i), outside || saidOutside);
    }

    const SingleStageController& stage_;
    std::vector<std::string> faults_;
    int objects_ = 0;
    int characters_ = 0;
    Bounds box_;
    // Stays false when the stage has no floors, and then any finite point counts as inside.
    bool hasBox_ = false;
};

}  // namespace

// An empty result means no limit was broken.
std::vector<std::string> CheckLimits(const SingleStageController& stage) {
    return LimitCheck(stage).Run();
}

}  // namespace game
