#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/bot/crew_forecast.h"
#include "platform/math/vector2.h"

namespace game {

// Chooses an order of kills against the crew's forecasts: each victim is met where the
// imposter can reach it, no other living crewmate may be near enough to hear the death, and
// no corpse may come into a living crewmate's cone before that crewmate dies too. A search
// over orders and meeting times, bounded so a plan costs a few milliseconds.
class KillPlanner {
public:
    struct Imposter {
        platform::Vector2 position;
        float speed = 5;
        float reach = 2;
    };
    struct Step {
        const CrewMate* victim = nullptr;
        float time = 0;  // seconds from now at which the blow lands
        platform::Vector2 spot;
    };
    // A ground box the imposter must not walk into: a trap that is on.
    struct Hazard {
        platform::Vector2 min, max;
        bool Crossed(platform::Vector2 from, platform::Vector2 to) const;
    };
    struct Plan {
        std::vector<Step> steps;
        bool complete = false;  // every living crewmate is in it
        float waitBefore = 0;   // seconds to hold before setting off for the first victim
        std::string Describe() const;
    };

    static constexpr float kHorizon = 24;  // seconds of forecast

    // Racing: an alarm runs, the crew knows already, and only the time to kill them all counts.
    KillPlanner(std::vector<CrewForecast> crew, Imposter imposter, bool deathsHeard,
                std::vector<Hazard> hazards = {}, bool racing = false);
    bool Crosses(platform::Vector2 from, platform::Vector2 to) const;
    // The first point to head for on a walk from `from` to `to` that keeps out of every
    // hazard: `to` itself when the straight walk is clear, else the nearest corner of a hazard
    // round which the way is clear; none when there is no such way.
    static std::optional<platform::Vector2> Via(const std::vector<Hazard>& hazards,
                                                platform::Vector2 from, platform::Vector2 to);
    Plan Best();
    // Where to stand while no kill is safe: the nearby point that keeps farthest from the
    // crew over the next seconds, so that nobody walks into the imposter's reach.
    platform::Vector2 Retreat() const;

private:
    struct Corpse {
        platform::Vector2 spot;
        float time;
        size_t victim;
    };
    void Search(std::vector<size_t>& order, std::vector<Step>& steps, std::vector<float>& deathTime,
                platform::Vector2 from, float now);
    // The earliest meeting with crewmate `i` at or after `notBefore`, setting off at `now`.
    bool Meet(size_t i, platform::Vector2 from, float now, float notBefore, Step& step) const;
    bool Safe(const Step& step, size_t victim, const std::vector<float>& deathTime) const;
    // Whether the walk from `from` at `now` to the step passes so close in front of another
    // living crewmate that the imposter's automatic blow would strike it on the way.
    bool Brushes(platform::Vector2 from, float now, const Step& step, size_t victim,
                 const std::vector<float>& deathTime) const;
    bool CorpsesUnseen(const std::vector<Step>& steps, const std::vector<float>& deathTime) const;
    float PathLength(platform::Vector2 from, platform::Vector2 to) const;

    std::vector<CrewForecast> crew_;
    Imposter imposter_;
    bool deathsHeard_, racing_;
    std::vector<Hazard> hazards_;
    Plan best_;
    size_t living_ = 0;
    int budget_ = 0;
};

}  // namespace game
