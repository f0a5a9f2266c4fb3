#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "game/bot/crew_forecast.h"
#include "game/characters/crew_mate.h"
#include "game/flow/level_controller.h"
#include "game/flow/single_stage_controller.h"
#include "game/flow/stage_controller_3d.h"
#include "platform/core/time.h"
#include "platform/nav/nav_mesh_agent.h"
#include "tests/support/test_folder.h"

namespace {

class BotTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FreshTestFolder("ss_bot_test_");
        options.headless = true;
        options.seed = 5;
        options.dataDir = (folder / "data").string();
        options.eventsFile = (folder / "events.jsonl").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string Events() const {
        std::ifstream in(options.eventsFile, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path folder;
    app::Options options;
};

// The hand-made stage of route and task walkers: the bot wins it by plan (never out of
// patience, also after a kill during which it lifted its thumb), says what it plans, and a
// second run with the same seed is the same run, byte for byte.
TEST_F(BotTest, WinsAStageAndRepeatsItselfExactly) {
    options.bot = true;
    options.level = 3;
    options.seconds = 20;
    ASSERT_EQ(app::RunGame(options), 0);
    const std::string first = Events();
    EXPECT_NE(first.find("\"event\":\"level_ended\",\"completed\":true"), std::string::npos);
    EXPECT_NE(first.find("{\"event\":\"bot\",\"level\":3,\"plan\":\"start\",\"attempt\":1"),
              std::string::npos);
    EXPECT_NE(first.find("\"plan\":\"CrewMate_"), std::string::npos);
    EXPECT_EQ(first.find("\"plan\":\"impatient\""), std::string::npos);
    std::filesystem::remove_all(options.dataDir);
    ASSERT_EQ(app::RunGame(options), 0);
    EXPECT_EQ(Events(), first);
}

// Stages whose way to a win passes traps or several boxes: the bot steps on the switch before
// it crosses the laser's line and never dies to a trap; it breaks every loot box, also after
// the first one it broke stays on the stage, hidden.
TEST_F(BotTest, WinsPastTrapsAndBreaksEveryBox) {
    struct Case {
        const char* stage;
        std::vector<std::string> inOrder;  // event fragments expected one after the other
    };
    const Case cases[] = {
        {"Level_5",
         {"\"plan\":\"switch\"", "\"event\":\"trap\",\"name\":\"Laser\",\"on\":false",
          "\"victim\":\"CrewMate_South\",\"by\":\"imposter\"", "\"completed\":true"}},
        {"Level_7", {"\"box_opened\"", "\"box_opened\"", "\"completed\":true"}},
    };
    for (const Case& c : cases) {
        options.bot = true;
        options.seconds = 30;
        options.stageFile = (std::filesystem::path(SS_ASSET_DIR) / "StageLevel" /
                             (std::string(c.stage) + ".prefab.json"))
                                .string();
        std::filesystem::remove_all(options.dataDir);
        ASSERT_EQ(app::RunGame(options), 0) << c.stage;
        const std::string events = Events();
        size_t at = 0;
        for (const std::string& fragment : c.inOrder) {
            at = events.find(fragment, at);
            ASSERT_NE(at, std::string::npos) << c.stage << ": " << fragment;
            at += fragment.size();
        }
        const size_t won = events.find("\"completed\":true");
        EXPECT_EQ(events.rfind("\"imposter_died\"", won), std::string::npos) << c.stage;
    }
}

// The imposter held up for a moment under the bot's thumb (stuck on a crate, say): the bot
// lifts the stalled drag and presses again, and the new drag steers it on to the win.
TEST_F(BotTest, SteersOnAfterTheImposterWasHeldUp) {
    options.bot = true;
    options.level = 1;
    options.seconds = 20;
    double playFrom = -1;
    auto holdUp = [&] {
        auto* flow = game::StageController3D::Instance();
        auto* levels = game::LevelController::Instance();
        if (!flow || !levels || !levels->Level || levels->Level->Imposters.empty()) return;
        if (flow->CurrentStage != game::StageScreen::InGame) return;
        const double now = platform::Time::timeAsDouble();
        if (playFrom < 0) playFrom = now;
        if (auto* agent = levels->Level->Imposters[0]->GetComponent<platform::NavMeshAgent>())
            agent->isStopped = now < playFrom + 1;
    };
    ASSERT_EQ(app::RunGame(options, holdUp), 0);
    EXPECT_NE(Events().find("\"event\":\"level_ended\",\"completed\":true"), std::string::npos);
}

// What the forecast says a second and a half ahead is where the crew then stands: route
// walkers turning at their ends and task walkers going from place to place.
TEST_F(BotTest, ForecastsMatchWhereTheCrewWalks) {
    options.level = 3;
    options.seconds = 12;
    options.scriptFile = (folder / "start.jsonl").string();
    std::ofstream(options.scriptFile) << "{\"at\": 2.0, \"tap\": [360, 640]}\n";
    constexpr float kAhead = 1.5f;
    constexpr double kTolerance = 0.5;  // agents speed up and slow down; the forecast does not
    std::map<const game::CrewMate*, platform::Vector2> predicted;
    double predictedAt = -1;
    int compared = 0;
    auto look = [&] {
        auto* flow = game::StageController3D::Instance();
        auto* levels = game::LevelController::Instance();
        if (!flow || !levels || !levels->Level || flow->CurrentStage != game::StageScreen::InGame)
            return;
        const double now = platform::Time::timeAsDouble();
        if (predictedAt >= 0 && now >= predictedAt + kAhead - 1e-6) {
            for (const auto& [mate, where] : predicted) {
                const platform::Vector3 at = mate->transform()->position();
                EXPECT_NEAR(at.x, where.x, kTolerance) << mate->gameObject()->name << " at " << now;
                EXPECT_NEAR(at.y, where.y, kTolerance) << mate->gameObject()->name << " at " << now;
                ++compared;
            }
            predictedAt = -1;
        }
        // Predictions start every two seconds, from half a second into play.
        if (predictedAt < 0 && std::fmod(now, 2.0) < 1.0 / 60) {
            predicted.clear();
            for (const auto& member : levels->Level->CrewMates) {
                const auto* mate = member->GetComponent<game::CrewMate>();
                predicted[mate] = game::CrewForecast(*mate, 3).At(kAhead).position;
            }
            predictedAt = now;
        }
    };
    ASSERT_EQ(app::RunGame(options, look), 0);
    EXPECT_GE(compared, 12);
}

}  // namespace
