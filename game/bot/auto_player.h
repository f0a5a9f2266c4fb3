#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/bot/bot_skill.h"
#include "game/bot/kill_planner.h"
#include "game/bot/ways.h"
#include "platform/core/object.h"
#include "platform/math/vector2.h"

namespace game {

class Imposter;
class SingleStageController;

// The autoplay player. Before every frame it looks at the screen and the stage, as a player
// looks at the phone, and answers with a finger: it starts the level from the home screen,
// hunts the crew along a plan from KillPlanner (replanned when the world departs from it),
// and takes the result screen's next-level (or replay) button. It reads game objects but
// acts only through injected touches, so it plays exactly the game a person plays. Every
// choice comes from game time, the stage and the seed, so one seed gives one run. Below the
// top skill it plays with a person's slips (BotSkill).
class AutoPlayer {
public:
    explicit AutoPlayer(BotSkill skill = {}, std::uint64_t seed = 0) : hand_(skill, seed) {}

    // Injects what the bot does during the frame that reaches `frameTime` (game seconds).
    void BeforeFrame(double frameTime);

private:
    void Finger();  // lifts a finger put down last frame
    void Tap(platform::Vector2 screen);
    // A tap in play: a less skilled finger taps no faster than it reacts and lands beside the
    // point. False when the finger is not ready yet.
    bool TapWorld(platform::Vector2 ground);
    // A less skilled thumb resting off the screen during play this frame.
    bool Resting();
    void Steer(platform::Vector2 ground);  // joystick mode: drag toward a point
    void Drag(double now);                 // each frame of a drag: the thumb follows the goal
    void StopSteering();
    void Release();
    void OnHome(double now);
    void OnStage(double now, SingleStageController& stage, Imposter& imposter);
    void OnResult(double now);
    // The first shown control that leads on (or the one named), if any.
    bool TapButton(const char* only = nullptr);
    platform::Vector2 StartTapPoint() const;
    void Hunt(double now, SingleStageController& stage, Imposter& imposter);
    void Chase(double now, Imposter& imposter, const CrewMate& victim);
    void Hold(Imposter& imposter, platform::Vector2 spot);
    // The crew a plan is made from: all of it at the top skill, else those on screen.
    bool InSight(const CrewMate& mate) const;
    // Taps the manhole the thumb let go for, once the finger is up.
    void DropInto();
    static float Pace(const Imposter& imposter);
    // Walks to the nearest closed loot box that a way past the traps leads to; false when
    // there is none to go to.
    bool OpenBoxes(double now, SingleStageController& stage, Imposter& imposter);
    // Heads for a switch that turns traps off, when one can be reached; false otherwise.
    bool PressSwitch(const SingleStageController& stage, Imposter& imposter);
    void WatchLevel(SingleStageController& stage);
    void MeasureCover(const SingleStageController& stage, const Imposter& imposter);
    void Report(const std::string& plan, std::optional<float> closest = std::nullopt);

    platform::Ref<SingleStageController> level_;
    int levelShown_ = 0, templateIndex_ = 0, attempt_ = 0;
    bool ended_ = false, lastWon_ = false;
    double homeSince_ = -1, resultSince_ = -1, nextPlan_ = 0, nextResultTap_ = 0;
    int killsSeen_ = 0;
    double nextBoxTap_ = 0;
    int boxTries_ = 0;
    double lastKillAt_ = -1;  // or the start of play
    platform::Ref<CrewMate> chased_;
    double chaseSince_ = 0;
    bool alarmSeen_ = false;
    std::string lastPlan_;
    float closest_ = 1e9f;
    bool joystick_ = false;  // the control mode last seen
    bool fingerDown_ = false, dragging_ = false, wobble_ = false;
    platform::Vector2 fingerAt_, dragFrom_, dragCheckAt_;
    std::optional<platform::Vector2> steerGoal_;
    Ways ways_;  // of the frame: the traps round the imposter, the manholes open to it
    std::optional<platform::Vector2> dropInto_;
    double dragCheckTime_ = 0, now_ = 0, liftedAt_ = -1;
    Hand hand_;
    double reactAt_ = -1, nextTapAt_ = 0;  // a change seen, answered at; the finger ready at
};

}  // namespace game
