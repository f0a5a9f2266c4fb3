// Both ways of steering the imposter, played through the whole program headless with
// scripted fingers: taps that walk it or send it after a crewmate, and the joystick.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "character_world.h"
#include "game/flow/global_controller.h"
#include "game/flow/level_controller.h"
#include "game/input/touch_controller.h"
#include "game/ui/game_ui_controller.h"
#include "platform/core/application.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/event_lines.h"
#include "tests/support/test_folder.h"

using game::State;
using platform::Vector3;

namespace {

// The imposter in the north facing south, and the crewmate "Pink" with the overrides given.
std::string Stage(const char* pinkOverrides) {
    return std::string(R"({ "objects": [
  { "id": 1, "name": "Level_9", "components": [ { "type": "NavMeshSurface" },
      { "type": "SingleStageController", "fields": {
        "Imposters": [ { "ref": 3 } ], "CrewMates": [ { "ref": 4 } ] } } ] },
  { "id": 2, "name": "Floor", "tag": "Ground", "layer": "Ground", "parent": 1,
    "transform": { "position": [0, 0, 0.1], "scale": [12, 16, 0.2] },
    "components": [ { "type": "BoxCollider" } ] },
  { "id": 3, "name": "Imposter", "parent": 1, "prefab": "Characters/Imposter",
    "overrides": { "transform": { "position": [0, 4, 0] } } },
  { "id": 4, "name": "Pink", "parent": 1, "prefab": "Characters/CrewMate",
    "overrides": { )") +
           pinkOverrides + " } } ] }";
}

// Pink off the imposter's line of sight.
const std::string kStage = Stage(R"("transform": { "position": [3, -3, 0] })");

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FreshTestFolder("ss_controls_");
        platform::Application::extraAssetPaths = {SS_TEST_DATA_DIR};
        options.headless = true;
        options.seed = 3;
        options.dataDir = (folder / "data").string();
        options.eventsFile = (folder / "events.jsonl").string();
        options.scriptFile = (folder / "script.jsonl").string();
        options.stageFile = (folder / "stage.json").string();
        std::ofstream(options.stageFile) << kStage;
    }
    void TearDown() override {
        platform::Application::extraAssetPaths.clear();
        std::filesystem::remove_all(folder);
    }

    void Script(const std::string& lines) { std::ofstream(options.scriptFile) << lines; }

    std::vector<std::string> Events(const std::string& name) const {
        return EventsNamed(ReadLines(options.eventsFile), name);
    }

    static game::Imposter* TheImposter() {
        auto* levels = game::LevelController::Instance();
        platform::GameObject* go =
            levels && levels->Level ? levels->Level->FirstImposter() : nullptr;
        return go ? go->GetComponent<game::Imposter>() : nullptr;
    }

    std::filesystem::path folder;
    app::Options options;
};

// Home is up by 1.4 s; the first tap starts play.
const char* kStart = "{\"at\": 2, \"tap\": [360, 300]}\n";

TEST_F(ControlsTest, InTapModeATapWalksTheImposterThereAndATapOnACrewmateSendsItToTheKill) {
    // Tap mode lasts only while no remote configuration has been applied: the fetch fails.
    options.remoteConfigFile = (folder / "remote.json").string();
    std::ofstream(options.remoteConfigFile) << R"({"values": "no-such-values.json"})";
    Script(std::string(kStart) + R"({"at": 2.5, "tap_world": [-3, 4]}
{"at": 4.5, "tap_world": [3, -3]}
)");
    options.seconds = 9;
    Vector3 at4, atTap;
    State stateAt4 = State::Run;
    bool sampled = false, tapped = false;
    // The first tap in game dismisses the tutorial for good: no hint 2 s into play.
    bool hintShown = false;
    ASSERT_EQ(app::RunGame(options,
                           [&] {
                               // The applied remote configuration turns the joystick on.
                               if (auto* global = game::GlobalController::Instance())
                                   global->IsUsingJoystick = false;
                               auto* ui = game::GameUIController::Instance();
                               if (ui && ui->tapTut && ui->tapTut->activeSelf()) hintShown = true;
                               game::Imposter* imposter = TheImposter();
                               if (imposter && !tapped && platform::Time::time() >= 2.5f) {
                                   tapped = true;
                                   atTap = imposter->transform()->position();
                               }
                               if (!imposter || sampled || platform::Time::time() < 4) return;
                               sampled = true;
                               at4 = imposter->transform()->position();
                               stateAt4 = imposter->CurrentState;
                           }),
              0);
    EXPECT_NEAR(at4.x, -3, 0.3f) << "walked to the tapped point";
    EXPECT_NEAR(at4.y, 4, 0.3f);
    EXPECT_EQ(stateAt4, State::Idle) << "and stopped there";
    EXPECT_FALSE(hintShown) << "the tap at 2.5 s dismissed the tutorial";
    // A step sounds as the walk starts and then every 1.2 of ground.
    int steps = 0;
    for (const std::string& line : Events("sound")) {
        const double t = nlohmann::json::parse(line)["time"].get<double>();
        if (line.find(R"("clip":"Step")") != std::string::npos && t >= 2.5 && t < 4) ++steps;
    }
    EXPECT_NEAR(steps, 1 + (at4 - atTap).magnitude() / 1.2f, 0.5f);

    std::vector<std::string> kills = Events("kill");
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_NE(kills[0].find(R"("victim":"Pink","by":"imposter")"), std::string::npos) << kills[0];
    std::vector<std::string> ended = Events("level_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_NE(ended[0].find(R"("completed":true)"), std::string::npos) << ended[0];
}

// Fingers reach the imposter only through the in-game screen's touch surface. Before play, a
// tap on the ground or on a crewmate only starts play, a tap on a home button presses the
// button, and a drag over the home screen does neither; once in play, a tap walks it again.
TEST_F(ControlsTest, BeforePlayNoFingerMovesTheImposterAndOnlyATapOnTheHomeScreenStartsPlay) {
    struct Case {
        const char* name;
        bool joystick;
        const char* fingers;  // from 2 s, on the home screen
        bool onSoundButton;   // a tap at 2 s on the home screen's sound toggle
        bool playStarts;
    };
    const Case cases[] = {
        {"tap on the ground", false, R"({"at": 2, "tap_world": [-3, 4]})", false, true},
        {"tap on a crewmate", true, R"({"at": 2, "tap_world": [3, -3]})", false, true},
        {"tap on a button", false, "", true, false},
        {"drag", false, R"({"at": 2, "down": [200, 300]}
{"at": 2.1, "move": [300, 320]}
{"at": 2.2, "move": [500, 340]}
{"at": 2.3, "up": [500, 340]})",
         false, false},
    };
    options.remoteConfigFile = (folder / "remote.json").string();
    std::ofstream(options.remoteConfigFile) << R"({"values": "no-such-values.json"})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options.dataDir = (folder / c.name).string();
        options.eventsFile = (folder / (std::string(c.name) + ".jsonl")).string();
        // In play a tap walks the imposter west; on the home screen it starts play.
        Script(std::string(c.fingers) + "\n" + R"({"at": 3.5, "tap_world": [-3, 4]})" + "\n");
        options.seconds = 5.5;
        Vector3 start, at3, last;
        bool pressed = false;
        ASSERT_EQ(app::RunGame(options,
                               [&] {
                                   if (auto* global = game::GlobalController::Instance())
                                       global->IsUsingJoystick = c.joystick;
                                   game::Imposter* imposter = TheImposter();
                                   if (!imposter) return;
                                   const float now = platform::Time::time();
                                   const Vector3 p = imposter->transform()->position();
                                   if (now < 2) start = p;
                                   if (now < 3.4f) at3 = p;
                                   last = p;
                                   auto* ui = game::GameUIController::Instance();
                                   if (!c.onSoundButton || pressed || now < 2 || !ui) return;
                                   const platform::Vector2 button =
                                       ui->tgSfx->GetComponent<platform::RectTransform>()
                                           ->GetScreenRect()
                                           .center();
                                   platform::Input::InjectPointerDown(0, button);
                                   platform::Input::InjectPointerUp(0, button);
                                   pressed = true;
                               }),
                  0);
        EXPECT_LT((at3 - start).magnitude(), 0.05f) << "nothing moved it before play";
        EXPECT_TRUE(Events("kill").empty());
        const std::vector<std::string> started = Events("play_started");
        ASSERT_EQ(started.size(), 1u) << "by the first tap on the home screen's touch surface";
        const double startedAt = nlohmann::json::parse(started[0])["time"].get<double>();
        EXPECT_EQ(startedAt < 3.5, c.playStarts) << startedAt;
        if (c.onSoundButton) {
            EXPECT_FALSE(game::GlobalController::IsSoundOn) << "the button took the tap";
        }
        if (c.playStarts && !c.joystick) {
            EXPECT_LT(last.x, -2.5f) << "the tap in play walked it";
        }
    }
}

// The tutorial hand's tip covers its crewmate on the screen: a new player who taps the hand
// taps the crewmate, and the imposter goes after it.
TEST_F(ControlsTest, InTapModeATapOnTheTutorialHandSendsTheImposterAfterItsCrewmate) {
    options.remoteConfigFile = (folder / "remote.json").string();
    std::ofstream(options.remoteConfigFile) << R"({"values": "no-such-values.json"})";
    Script(kStart);
    options.seconds = 6;
    bool tapped = false;
    std::string chased;
    ASSERT_EQ(app::RunGame(options,
                           [&] {
                               if (auto* global = game::GlobalController::Instance())
                                   global->IsUsingJoystick = false;
                               auto* ui = game::GameUIController::Instance();
                               game::Imposter* imposter = TheImposter();
                               if (!ui || !ui->tapTut || !imposter || !platform::Camera::main())
                                   return;
                               if (tapped) {
                                   if (chased.empty() && imposter->TapTarget())
                                       chased = imposter->TapTarget()->gameObject()->name;
                                   return;
                               }
                               if (!ui->tapTut->activeSelf()) return;
                               const Vector3 tip = platform::Camera::main()->WorldToScreenPoint(
                                   ui->tapTut->transform()->position());
                               platform::Input::InjectPointerDown(0, {tip.x, tip.y});
                               platform::Input::InjectPointerUp(0, {tip.x, tip.y});
                               tapped = true;
                           }),
              0);
    ASSERT_TRUE(tapped) << "the hand showed";
    EXPECT_EQ(chased, "Pink") << "the tap on the hand was a tap on the crewmate";
    EXPECT_EQ(Events("kill").size(), 1u);
}

// The stick pulls from where the finger went down: a slow slide and a flick that covers the
// whole pull in one frame and then holds still both steer, for as long as the finger holds.
TEST_F(ControlsTest, InJoystickModeADragSteersTheImposterAndTheReleaseStopsIt) {
    struct Case {
        const char* name;
        const char* fingers;
    };
    // Drag down the screen from its middle: the imposter heads south while the finger holds.
    const Case cases[] = {
        {"slide", R"({"at": 2.5, "down": [360, 640]}
{"at": 2.6, "move": [360, 600]}
{"at": 2.7, "move": [360, 500]}
{"at": 3.7, "up": [360, 500]}
)"},
        {"flick", R"({"at": 2.5, "down": [360, 640]}
{"at": 2.6, "move": [360, 540]}
{"at": 3.7, "up": [360, 540]}
)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options.dataDir = (folder / c.name).string();
        options.eventsFile = (folder / (std::string(c.name) + ".jsonl")).string();
        Script(std::string(kStart) + c.fingers);
        options.seconds = 4.5;
        Vector3 start, atRelease, last;
        State stateAtEnd = State::Run;
        ASSERT_EQ(app::RunGame(options,
                               [&] {
                                   if (auto* global = game::GlobalController::Instance())
                                       global->IsUsingJoystick = true;
                                   game::Imposter* imposter = TheImposter();
                                   if (!imposter) return;
                                   const float now = platform::Time::time();
                                   const Vector3 p = imposter->transform()->position();
                                   if (now < 2.5f) start = p;
                                   if (now < 3.72f) atRelease = p;
                                   last = p;
                                   stateAtEnd = imposter->CurrentState;
                               }),
                  0);
        EXPECT_LT(atRelease.y, start.y - 2) << "south, with the finger";
        EXPECT_NEAR(atRelease.x, start.x, 0.3f);
        EXPECT_LT((last - atRelease).magnitude(), 0.5f) << "the release stops it";
        EXPECT_EQ(stateAtEnd, State::Idle);
        EXPECT_TRUE(Events("kill").empty());
    }
}

// On a stage drawn by finger, the finger that presses the pen draws and the joystick leaves it
// alone; a drag that starts anywhere else still steers.
TEST_F(ControlsTest, InJoystickModeTheFingerOnAPenDrawsWithoutSteering) {
    options.stageFile = std::string(SS_ASSET_DIR) + "/../tests/game_path/data/pen_level.prefab.json";
    Script(kStart);
    options.seconds = 11;
    // The pen's way: out of the start zone, round the crate, through the crewmate to the goal.
    const std::vector<Vector3> way = {{0, -5.2f, 0},   {-1.8f, -3, 0},  {-2, 0.5f, 0},
                                      {0, 1.8f, 0},    {2.5f, 1.8f, 0}, {2.5f, 4, 0},
                                      {1.5f, 5.8f, 0}, {0, 6.5f, 0}};
    auto screenOf = [](Vector3 ground) {
        const Vector3 p = platform::Camera::main()->WorldToScreenPoint(ground);
        return platform::Vector2(p.x, p.y);
    };
    int frame = 0;
    constexpr int kSteer = 150, kDraw = 200, kSteps = 90;  // play starts at frame 120
    Vector3 beforeDraw, afterDraw;
    ASSERT_EQ(
        app::RunGame(options,
                     [&] {
                         if (auto* global = game::GlobalController::Instance())
                             global->IsUsingJoystick = true;
                         game::Imposter* imposter = TheImposter();
                         if (!imposter || !platform::Camera::main()) return;
                         ++frame;
                         using platform::Input;
                         // A short drag east from the screen's lower middle.
                         if (frame == kSteer) Input::InjectPointerDown(0, {360, 300});
                         if (frame > kSteer && frame < kSteer + 20)
                             Input::InjectPointerMove(0, {360.0f + 8 * (frame - kSteer), 300});
                         if (frame == kSteer + 20) Input::InjectPointerUp(0, {520, 300});
                         if (frame == kDraw) {
                             beforeDraw = imposter->transform()->position();
                             Input::InjectPointerDown(0, screenOf(way.front()));
                         }
                         if (frame > kDraw && frame <= kDraw + kSteps) {
                             const float t = float(frame - kDraw) / kSteps * (way.size() - 1);
                             const size_t i = std::min(size_t(t), way.size() - 2);
                             Input::InjectPointerMove(
                                 0, screenOf(Vector3::Lerp(way[i], way[i + 1], t - i)));
                         }
                         if (frame == kDraw + kSteps + 5) {
                             afterDraw = imposter->transform()->position();
                             Input::InjectPointerUp(0, screenOf(way.back()));
                         }
                     }),
        0);
    EXPECT_GT(beforeDraw.x, 0.5f) << "the drag off the pen steered the imposter east";
    EXPECT_LT((afterDraw - beforeDraw).magnitude(), 0.05f) << "drawing did not steer it";
    ASSERT_EQ(Events("route_drawn").size(), 1u);
    EXPECT_EQ(Events("kill").size(), 1u) << "it ran the route through the crewmate";
}

}  // namespace
