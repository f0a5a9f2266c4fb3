#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/math/vector2.h"

namespace game {

// How well the autoplay bot plays. Level 1 is the bot at its best; below it the bot plays like
// a person of that skill: slower to react, a thumb that wanders off its aim and now and then
// rests, a plan made only from the crewmates on screen, a pause of doubt now and then. Idle is
// the player who taps Play and then waits.
struct BotSkill {
    float level = 1;
    bool idle = false;

    // "idle", or a number from 0 to 1; nothing for anything else.
    static std::optional<BotSkill> Parse(std::string_view text);
    bool Perfect() const { return !idle && level >= 1; }
};

// The human side of a skill: the slips a person of that skill makes, drawn from a seeded
// source of its own, so the game's random numbers are untouched and a seed gives one run.
class Hand {
public:
    Hand(BotSkill skill, std::uint64_t seed);

    const BotSkill& Skill() const { return skill_; }
    // Seconds from a change on screen to the answer to it.
    double Reaction() const;
    // Radians the thumb is off its aim at `now`: a drift that turns every few tenths of a second.
    float AimError(double now);
    // Ground units a tap lands beside the point meant.
    platform::Vector2 TapError();
    // True while the thumb rests off the screen; called once a frame in play.
    bool Resting(double now);
    // Asked when a new plan is made: whether to stand in doubt for a while first.
    bool Doubts(double now);

private:
    double Uniform();  // [0, 1)
    BotSkill skill_;
    std::uint64_t state_;
    double aimUntil_ = -1, restUntil_ = -1, lastAsked_ = -1;
    float aim_ = 0;
};

}  // namespace game
