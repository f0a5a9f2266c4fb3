#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/bot/crew_forecast.h"
#include "game/bot/ways.h"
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
    struct Plan {
        std::vector<Step> steps;
        bool complete = false;  // every living crewmate is in it
        float waitBefore = 0;   // seconds to hold before setting off for the first victim
        std::string Describe() const;
    };

    static constexpr float kHorizon = 24;  // seconds of forecast

    // Racing: an alarm runs, the crew knows already, and only the time to kill them all counts.
    // The ways the imposter can take (round traps, through manholes) are `ways`.
    KillPlanner(std::vector<CrewForecast> crew, Imposter imposter, bool deathsHeard, Ways ways = {},
                bool racing = false);
    Plan Best();
    // Where to stand while no kill is safe: the nearby point (or a nearby manhole's far end)
    // that keeps farthest from the crew over the next seconds, so that nobody walks into the
    // imposter's reach.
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

    std::vector<CrewForecast> crew_;
    Imposter imposter_;
    bool deathsHeard_, racing_;
    Ways ways_;
    Plan best_;
    size_t living_ = 0;
    int budget_ = 0;
};

}  // namespace game
