#pragma once
#include <limits>
#include <optional>
#include <vector>

#include "platform/math/vector2.h"

namespace game {

class SingleStageController;

// How the imposter gets from one ground point to another: on foot along the navigation mesh,
// round the traps that are on, or down a manhole and up out of a partner, when that is
// shorter or the only way. A trip's seconds count as the distance the imposter would have
// walked meanwhile, so every way is measured in walked units.
class Ways {
public:
    // A ground box the imposter must not walk into: a trap that is on.
    struct Hazard {
        platform::Vector2 min, max;
        bool Crossed(platform::Vector2 from, platform::Vector2 to) const;
    };
    // A manhole that can be entered, and the partners a trip through it may come out of (one
    // of them at random, each as likely).
    struct Hatch {
        platform::Vector2 at;
        std::vector<platform::Vector2> exits;
    };
    struct Way {
        float length = std::numeric_limits<float>::infinity();
        std::optional<platform::Vector2> hatch;  // the manhole to drop into first, if any
    };

    // From the tap that drops the imposter in to its landing at the far end.
    static constexpr float kTripSeconds = 1.3f;

    Ways() = default;
    Ways(std::vector<Hazard> hazards, std::vector<Hatch> hatches, float speed);

    const std::vector<Hatch>& hatches() const { return hatches_; }
    bool Crosses(platform::Vector2 from, platform::Vector2 to) const;
    // The first point to head for on a walk from `from` to `to` that keeps out of every
    // hazard: `to` itself when the straight walk is clear, else the nearest corner of a hazard
    // round which the way is clear; none when there is no such way.
    std::optional<platform::Vector2> Via(platform::Vector2 from, platform::Vector2 to) const;
    // The shortest way. A point that no walk reaches on the mesh (past a wall, say) and no
    // trip leads to gets the walk to the nearest reachable point plus the straight rest, as a
    // guess; a way blocked by hazards is infinite.
    Way Best(platform::Vector2 from, platform::Vector2 to) const;
    // The manhole to drop into on the best way, when the way takes one.
    std::optional<platform::Vector2> HatchOnWay(platform::Vector2 from, platform::Vector2 to) const;
    // No way from `from` to `to` is shorter than this (the straight lines).
    float AtLeast(platform::Vector2 from, platform::Vector2 to) const;

private:
    struct Walk {
        float length = std::numeric_limits<float>::infinity();
        bool arrives = false;  // the mesh path ends at the point itself
    };
    // A walk round the hazards, along the mesh.
    Walk OnFoot(platform::Vector2 from, platform::Vector2 to) const;
    // The mean way on from each exit of a hatch, infinite when one of them leads nowhere.
    float FromExits(const Hatch& hatch, platform::Vector2 to) const;
    // A trip through the hatch measured along straight lines: no trip through it is shorter.
    float StraightTrip(const Hatch& hatch, platform::Vector2 from, platform::Vector2 to) const;

    std::vector<Hazard> hazards_;
    std::vector<Hatch> hatches_;
    float tripLength_ = 0;
};

// The stage's manholes that take a traveller now (not busy), each with its partners' holes.
std::vector<Ways::Hatch> HatchesOf(const SingleStageController& stage);

}  // namespace game
