// The shipped level played by drawing: a finger drags the pen from the start zone past the
// crewmate to the goal, and the imposter runs the route it drew.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "app/game_app.h"
#include "game/characters/imposter.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "tests/support/game_world_fixture.h"
#include "tests/support/headless_run.h"
#include "tests/support/test_folder.h"

using namespace platform;

namespace {

// The finger's way over the ground: out of the start zone, round the crate, past the crewmate
// and into the goal.
const std::vector<Vector3> kWay = {{0, -5.2f, 0},   {-1.8f, -3, 0}, {-2, 0.5f, 0},   {0, 1.8f, 0},
                                   {2.5f, 1.8f, 0}, {2.5f, 4, 0},   {1.5f, 5.8f, 0}, {0, 6.5f, 0}};

Vector2 ScreenOf(Vector3 ground) {
    Vector3 p = Camera::main()->WorldToScreenPoint(ground);
    return {p.x, p.y};
}

// The way cut into `steps` evenly timed points.
Vector3 AlongWay(int step, int steps) {
    float t = float(step) / float(steps) * float(kWay.size() - 1);
    size_t i = std::min(size_t(t), kWay.size() - 2);
    return Vector3::Lerp(kWay[i], kWay[i + 1], t - float(i));
}

TEST(LineLevelTest, AFingerDrawnRouteIsHandedToTheImposterWhoRunsIt) {
    const std::filesystem::path folder = FreshTestFolder("line_level_");
    app::Options options = HeadlessRun(folder, 3);
    options.seconds = 8;
    options.stageFile = SS_TEST_DATA_DIR "/pen_level.prefab.json";

    // Home is up by 1.4 s: a tap starts play, then the finger presses the pen.
    constexpr int kStart = 90, kPress = 100, kSteps = 90;
    int frame = 0;
    Vector3 imposterAt;
    std::vector<Vector3> imposterTrack;
    ASSERT_EQ(app::RunGame(options,
                           [&] {
                               ++frame;
                               if (!Camera::main()) return;
                               if (frame == kStart) {
                                   Input::InjectPointerDown(0, {360, 300});
                                   Input::InjectPointerUp(0, {360, 300});
                               } else if (frame == kPress)
                                   Input::InjectPointerDown(0, ScreenOf(kWay.front()));
                               else if (frame > kPress && frame <= kPress + kSteps)
                                   Input::InjectPointerMove(
                                       0, ScreenOf(AlongWay(frame - kPress, kSteps)));
                               else if (frame == kPress + kSteps + 10)
                                   Input::InjectPointerUp(0, ScreenOf(kWay.back()));
                               if (auto* imposter = FindObjectOfType<game::Imposter>())
                                   imposterAt = imposter->transform()->position();
                               if (frame % 30 == 0) imposterTrack.push_back(imposterAt);
                           }),
              0);

    std::ifstream in(options.eventsFile);
    std::stringstream events;
    events << in.rdbuf();
    const std::string text = events.str();
    const size_t drawn = text.find("{\"event\":\"route_drawn\",\"points\":");
    ASSERT_NE(drawn, std::string::npos) << text;
    EXPECT_GT(std::stoi(text.substr(drawn + 33)), 50);
    EXPECT_EQ(imposterTrack[2], Vector3(0, -7, 0)) << "waiting while the route is drawn";
    EXPECT_GT(imposterAt.y, 3.5f) << "the imposter ran up the drawn route";
    EXPECT_NE(text.find(R"("event":"kill","victim":"CrewMate","by":"imposter")"), std::string::npos)
        << "it looked along the route and struck the crewmate on it";
    EXPECT_NE(text.find(R"("event":"level_ended","completed":true)"), std::string::npos) << text;
    std::filesystem::remove_all(folder);
}

}  // namespace
