// Hand-made stages played through the whole program headless, a finger on the joystick
// steering the imposter past walls and after one crewmate at a time: on each stage a careful
// order of kills wins, and a kill that another crewmate sees or hears loses.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "game/characters/crew_mate.h"
#include "game/flow/level_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/dynamic_joystick.h"
#include "platform/ui/rect_transform.h"

using platform::Vector2;
using platform::Vector3;

namespace {

// From `at` seconds on, steer toward a ground point (passed within half a unit) or after a
// crewmate until it is dead.
struct Step {
    float at;
    const char* crewMate;  // none: steer to `point`
    Vector2 point;
};

Step After(float at, const char* crewMate) {
    return {at, crewMate, {}};
}
Step Via(float at, Vector2 point) {
    return {at, nullptr, point};
}

struct Play {
    const char* name;
    const char* stage;  // in this folder's data
    std::vector<Step> steps;
    bool completed;
};

// Two hand-made rooms, a route walker and a task walker in the first, three walkers in the
// second (they shipped as levels 2 and 3 before the campaign).
const Play kPlays[] = {
    {"Level2Careful", "two_walkers", {After(2, "CrewMate_R1"), After(0, "CrewMate_T1")}, true},
    {"Level2WorkerFirst", "two_walkers", {After(2, "CrewMate_T1")}, false},
    {"Level3Careful",
     "three_walkers",
     {After(2, "CrewMate_R1"), Via(0, {0, 2}), After(0, "CrewMate_T1"), After(0, "CrewMate_R2")},
     true},
    // Round by the south, so that the blow lands while the runner of the north room passes
    // within earshot.
    {"Level3WorkerFirst", "three_walkers", {Via(2, {0, 2}), Via(0, {3, -3}), After(0, "CrewMate_T1")}, false},
};

constexpr float kPlayTap = 1.6f;  // the home screen takes touches from 1.4 s
constexpr int kFinger = 0;
const Vector2 kPad{360, 500};  // where the finger rests on the joystick

game::CrewMate* LivingCrewMate(const char* name) {
    platform::GameObject* go = platform::FindGameObject(name);
    auto* crew = go ? go->GetComponent<game::CrewMate>() : nullptr;
    return crew && !crew->IsDead() ? crew : nullptr;
}

platform::Transform* TheImposter() {
    auto* levels = game::LevelController::Instance();
    platform::GameObject* go = levels && levels->Level ? levels->Level->FirstImposter() : nullptr;
    return go ? go->transform() : nullptr;
}

// A player's thumb: it presses the joystick once play has started and leans it toward each
// step's goal in turn. Screen axes are the ground's: right is +X, up is +Y.
class Thumb {
public:
    explicit Thumb(const std::vector<Step>& steps) : steps_(steps) {}

    void Frame(float now) {
        if (!started_) {
            if (now < kPlayTap) return;
            started_ = true;
            platform::Input::InjectPointerDown(kFinger, {360, 640});
            platform::Input::InjectPointerUp(kFinger, {360, 640});
            return;
        }
        platform::Transform* imposter = TheImposter();
        while (next_ < steps_.size() && now >= steps_[next_].at && imposter) {
            std::optional<Vector2> goal = Goal(steps_[next_], imposter);
            if (!goal) {
                ++next_;  // reached, or the crewmate is dead
                continue;
            }
            Lean(*goal - Ground(imposter->position()));
            return;
        }
        if (down_ && next_ >= steps_.size()) {
            platform::Input::InjectPointerUp(kFinger, kPad);
            down_ = false;
        }
    }

private:
    static Vector2 Ground(Vector3 p) { return {p.x, p.y}; }

    // Where to steer for a step; none once it is done.
    static std::optional<Vector2> Goal(const Step& step, platform::Transform* imposter) {
        if (step.crewMate) {
            game::CrewMate* crew = LivingCrewMate(step.crewMate);
            if (!crew) return std::nullopt;
            return Ground(crew->transform()->position());
        }
        if (Vector2::Distance(step.point, Ground(imposter->position())) < 0.5f) return std::nullopt;
        return step.point;
    }

    // The finger stays inside the stick's ring, so the stick stays where it was pressed.
    void Lean(Vector2 toward) {
        if (!down_) {
            platform::Input::InjectPointerDown(kFinger, kPad);
            down_ = true;
            return;
        }
        auto* stick = platform::FindObjectOfType<platform::DynamicJoystick>();
        if (!stick || !stick->background) return;
        const auto corners = stick->background->GetWorldCorners();  // screen pixels
        const Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        const float radius = (corners[2].x - corners[0].x) / 2;
        platform::Input::InjectPointerMove(kFinger, centre + toward.normalized() * (0.8f * radius));
    }

    const std::vector<Step>& steps_;
    size_t next_ = 0;
    bool started_ = false, down_ = false;
};

class CrewLevelsTest : public ::testing::TestWithParam<Play> {};

TEST_P(CrewLevelsTest, EndsAsPlayed) {
    const Play& play = GetParam();
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("ss_crew_levels_" + std::to_string(getpid()) + play.name);
    std::filesystem::remove_all(folder);
    app::Options options;
    options.headless = true;
    options.seed = 3;
    options.stageFile = std::string(SS_TEST_DATA_DIR) + "/" + play.stage + ".prefab.json";
    options.seconds = 30;
    options.dataDir = (folder / "data").string();
    options.eventsFile = (folder / "events.jsonl").string();
    Thumb thumb(play.steps);
    ASSERT_EQ(app::RunGame(options, [&] { thumb.Frame(platform::Time::time()); }), 0);
    std::ifstream in(options.eventsFile);
    std::string ended, story;  // the kills, sightings and calls, for a failure's message
    for (std::string line; std::getline(in, line);) {
        if (line.find("{\"event\":\"level_ended\"") == 0) ended = line;
        for (const char* told : {"kill", "seen", "emergency"})
            if (line.find("{\"event\":\"" + std::string(told) + "\"") == 0) story += line + "\n";
    }
    const std::string expected = play.completed ? "\"completed\":true" : "\"completed\":false";
    EXPECT_NE(ended.find(expected), std::string::npos) << "ended: " << ended << "\n" << story;
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(HandMadeStages, CrewLevelsTest, ::testing::ValuesIn(kPlays),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
