#pragma once
#include <vector>

#include "platform/math/vector2.h"
#include "platform/physics/layer_mask.h"

namespace game {

class CrewMate;

// Where a crewmate will stand and look over the next seconds, read from its route, its
// agent's corridor and its task list. The game does not promise this: the bot compares it
// with what happens and plans again.
class CrewForecast {
public:
    static constexpr float kStep = 0.1f;  // seconds between predicted poses

    struct Pose {
        platform::Vector2 position;
        platform::Vector2 facing;  // unit, on the ground
    };

    CrewForecast(const CrewMate& mate, float horizon);

    const CrewMate* mate() const { return mate_; }
    Pose At(float seconds) const;
    // Whether its cone, as the game tests it, holds the ground point at that time.
    bool Sees(platform::Vector2 point, float seconds) const;
    // The first time in [from, until) at which it sees the point; a negative value for never.
    float FirstSight(platform::Vector2 point, float from, float until) const;
    float hearing() const { return hearing_; }

private:
    void FollowRoute(const CrewMate& mate, float horizon);
    void FollowAgent(const CrewMate& mate, float horizon);
    void Hold(Pose pose, float until);
    void WalkTo(platform::Vector2 to, float speed, float until);

    const CrewMate* mate_;
    std::vector<Pose> poses_;
    float reach_ = 0, cosHalfAngle_ = 1, hearing_ = 0, eyeDepth_ = 0;
    platform::LayerMask obstacles_;
};

}  // namespace game
