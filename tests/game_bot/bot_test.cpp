#include <gtest/gtest.h>
#include <sqlite3.h>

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
#include "platform/input/input.h"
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
    // The bot's run of a stage file, a fresh player, and its events.
    std::string Play(const std::string& stageFile, double seconds) {
        options.bot = true;
        options.seconds = seconds;
        options.stageFile = stageFile;
        std::filesystem::remove_all(options.dataDir);
        EXPECT_EQ(app::RunGame(options), 0) << stageFile;
        return Events();
    }
    std::string Events() const {
        std::ifstream in(options.eventsFile, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path folder;
    app::Options options;
};

// A store another process holds locked takes no saves: the notice that says so comes up over
// the result screen, and the bot closes it and plays on rather than waiting there for ever.
TEST_F(BotTest, PlaysOnPastTheNoticeOfAStoreThatTakesNoSaves) {
    std::filesystem::create_directories(options.dataDir);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "data" / "prefs.sqlite").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    options.bot = true;
    options.stageFile = SS_TEST_DATA_DIR "/walkers.prefab.json";
    options.seconds = 40;
    EXPECT_EQ(app::RunGame(options), 0);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    const std::string events = Events();
    EXPECT_NE(events.find("\"name\":\"storage_full\""), std::string::npos);
    EXPECT_NE(events.find("\"level_ended\",\"completed\":true,\"level\":2"), std::string::npos);
}

// Saws beside the start kill the imposter whatever it does: after three lost attempts the bot
// skips the level with a watched advertisement, closes it once it has paid, and the next level
// comes (a paid skip's advertisement used to stay open until the run ended).
TEST_F(BotTest, SkipsALevelItCannotWinAndClosesTheAdvertisementThatPaid) {
    const std::string events = Play(SS_TEST_DATA_DIR "/unwinnable.prefab.json", 60);
    const size_t paid = events.find("\"reward\",\"kind\":\"skip\",\"paid\":true");
    ASSERT_NE(paid, std::string::npos);
    const size_t closed = events.find("\"kind\":\"rewarded\",\"outcome\":\"closed\"", paid);
    ASSERT_NE(closed, std::string::npos);
    EXPECT_NE(events.find("\"level_loaded\",\"level\":2", closed), std::string::npos);
}

// The hand-made stage of route and task walkers: the bot wins it by plan (never out of
// patience, also after a kill during which it lifted its thumb), says what it plans, and a
// second run with the same seed is the same run, byte for byte.
TEST_F(BotTest, WinsAStageAndRepeatsItselfExactly) {
    options.bot = true;
    options.stageFile = SS_TEST_DATA_DIR "/walkers.prefab.json";
    options.seconds = 20;
    ASSERT_EQ(app::RunGame(options), 0);
    const std::string first = Events();
    EXPECT_NE(first.find("\"event\":\"level_ended\",\"completed\":true"), std::string::npos);
    EXPECT_NE(first.find("\"plan\":\"start\",\"attempt\":1"), std::string::npos);
    EXPECT_NE(first.find("\"plan\":\"CrewMate_"), std::string::npos);
    EXPECT_EQ(first.find("\"plan\":\"impatient\""), std::string::npos);
    std::filesystem::remove_all(options.dataDir);
    ASSERT_EQ(app::RunGame(options), 0);
    EXPECT_EQ(Events(), first);
}

// Stages whose way to a win passes traps, a manhole or several boxes: the bot steps on the
// switch before it crosses the laser's line and never dies to a trap; where a wall parts it
// from the crew, it walks to the manhole, taps it and hunts on from the partner it comes out
// of; it breaks every loot box, also after the first one it broke stays on the stage, hidden.
TEST_F(BotTest, WinsPastTrapsThroughManholesAndBreaksEveryBox) {
    struct Case {
        std::string stage;
        std::vector<std::string> inOrder;  // event fragments expected one after the other
    };
    const Case cases[] = {
        {SS_TEST_DATA_DIR "/traps_and_switch.prefab.json",
         {"\"plan\":\"switch\"", "\"event\":\"trap\",\"name\":\"Laser\",\"on\":false",
          "\"victim\":\"CrewMate_South\",\"by\":\"imposter\"", "\"completed\":true"}},
        {SS_TEST_DATA_DIR "/loot_boxes.prefab.json", {"\"box_opened\"", "\"box_opened\"", "\"completed\":true"}},
        {std::string(SS_ASSET_DIR) + "/../tests/game_flow/data/faults/manhole_way_in.prefab.json",
         {"\"plan\":\"manhole\"", "\"event\":\"manhole\",\"from\":\"Manhole_North\"",
          "\"victim\":\"CrewMate\",\"by\":\"imposter\"", "\"box_opened\"", "\"completed\":true"}},
    };
    for (const Case& c : cases) {
        const std::string events = Play(c.stage, 30);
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

// Crew walking up the dead end where the imposter stands, side by side (either death would be
// heard): nothing is safe, and the way out is the manhole behind it. The bot waits, drops in
// before anyone is struck, and wins later, when it has run out of patience.
TEST_F(BotTest, EscapesDownAManholeWhenNothingIsSafe) {
    const std::string events = Play(SS_TEST_DATA_DIR "/manhole_escape.prefab.json", 20);
    const size_t wait = events.find("\"plan\":\"wait\"");
    const size_t trip = events.find("\"event\":\"manhole\",\"from\":\"Manhole_End\"");
    ASSERT_NE(trip, std::string::npos);
    EXPECT_LT(wait, events.find("\"plan\":\"manhole\""));
    EXPECT_LT(trip, events.find("\"kill\""));
    EXPECT_NE(events.find("\"completed\":true", trip), std::string::npos);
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

// A route whose points are all one place (the crewmate stands on it) is forecast as standing
// there, not walked from point to point for ever.
TEST_F(BotTest, PlaysPastARouteOfOnePlace) {
    const std::string events = Play(SS_TEST_DATA_DIR "/standing_route.prefab.json", 8);
    EXPECT_NE(events.find("\"event\":\"play_started\""), std::string::npos);
}

// A beginner's bot is a different player from the best one (it hesitates, its taps land
// beside the crewmate and come no faster than it reacts), yet one seed still gives one run.
TEST_F(BotTest, ALowerSkillPlaysOtherwiseButRepeatsItself) {
    const std::string best = Play(SS_TEST_DATA_DIR "/walkers.prefab.json", 20);
    options.botSkill = *game::BotSkill::Parse("0.2");
    const std::string beginner = Play(SS_TEST_DATA_DIR "/walkers.prefab.json", 20);
    EXPECT_NE(beginner, best);
    EXPECT_NE(beginner.find("\"event\":\"level_ended\""), std::string::npos);
    EXPECT_EQ(Play(SS_TEST_DATA_DIR "/walkers.prefab.json", 20), beginner);
}

// The waiting player taps Play and never touches the screen again: the imposter stays where
// the level put it, and the bot plans nothing.
TEST_F(BotTest, TheIdlePlayerTapsPlayAndWaits) {
    options.botSkill = *game::BotSkill::Parse("idle");
    int touchesInPlay = 0;
    bool played = false;
    auto watch = [&] {
        auto* flow = game::StageController3D::Instance();
        if (!flow || flow->CurrentStage != game::StageScreen::InGame) return;
        played = true;
        for (const platform::Touch& touch : platform::Input::touches())
            touchesInPlay += touch.phase == platform::TouchPhase::Began;
    };
    options.bot = true;
    options.seconds = 12;
    options.stageFile = SS_TEST_DATA_DIR "/walkers.prefab.json";
    ASSERT_EQ(app::RunGame(options, watch), 0);
    EXPECT_TRUE(played);
    EXPECT_EQ(touchesInPlay, 0);
    const std::string events = Events();
    EXPECT_NE(events.find("\"plan\":\"start\""), std::string::npos);
    EXPECT_EQ(events.find("\"plan\":\"CrewMate_"), std::string::npos);
}

// What the forecast says a second and a half ahead is where the crew then stands: route
// walkers turning at their ends and task walkers going from place to place.
TEST_F(BotTest, ForecastsMatchWhereTheCrewWalks) {
    options.stageFile = SS_TEST_DATA_DIR "/walkers.prefab.json";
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
