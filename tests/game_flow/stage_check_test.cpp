/*
 * Loads deliberately broken stage templates through LevelController and checks both which stage
 * ends up playing and what the log says about it. The fixture points the asset search at a folder
 * of its own, copies or writes a template there under a level number, and then loads that number.
 * A debug listener gathers the log lines about templates, so a test can count them and search them
 * for the file and the reason. A refused template makes level 1's stage play, while a milder fault
 * is logged and the stage still plays.
 */
#include <filesystem>

#include "flow_fixture.h"
#include "game/flow/single_stage_controller.h"
#include "platform/core/application.h"

using namespace game;

namespace {

// The faulty stages of data/faults, each played as a numbered level of a folder of their own.
class StageCheckTest : public StageFlowTest {
protected:
    // The base set-up runs first because the steps after it use its folder and the active scene.
    void SetUp() override {
        StageFlowTest::SetUp();
        std::filesystem::create_directories(folder / "StageLevel");
        platform::Application::extraAssetPaths = {folder.string()};
        // The listener captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        platform::Debug::SetListener([this](bool, const std::string& m) {
            if (m.find("The stage template") != std::string::npos) checkLines.push_back(m);
        });
        loader = platform::Scenes::Active()
                     .CreateObject("LevelController")
                     ->AddComponent<LevelController>();
    }
    void TearDown() override {
        platform::Debug::SetListener(nullptr);
        platform::Application::extraAssetPaths.clear();
        StageFlowTest::TearDown();
    }

    // Level `level`'s template becomes the fixture, and is what a load of that level finds.
    std::string AsLevel(const std::string& fixture, int level) {
        // The file name carries the level number, so level 101 is looked up as
        // Level_101.prefab.json.
        std::filesystem::path file =
            folder / "StageLevel" / ("Level_" + std::to_string(level) + ".prefab.json");
        // This copy throws if the target exists, so a test can use each level number only once.
        std::filesystem::copy_file(
            std::filesystem::path(SS_TEST_DATA_DIR) / "faults" / (fixture + ".prefab.json"), file);
        return file.string();
    }

    // Cleared before each case, so its size counts the lines of that case alone.
    std::vector<std::string> checkLines;
    LevelController* loader = nullptr;
};

}  // namespace

TEST_F(StageCheckTest, AFaultyTemplateIsLoggedOnceWithItsReasonAndLevelOnesPlaysInstead) {
    struct Case {
        const char* fixture;
        const char* reason;  // empty: the template passes
        bool refused;
    };
    const Case cases[] = {
        {"no_imposter", "(no imposter)", true},
        {"no_stage_controller", "(its root has no SingleStageController)", true},
        {"no_floor", "no floor: none is listed and no child is named Floor", true},
        {"no_goal", "(no goal: no crewmate or loot box to finish)", true},
        {"crew_off_mesh", "(crewmate \"CrewMate_Out\" stands off the navigation mesh)", true},
        {"walled_off",
         "(crewmate \"CrewMate\" cannot be reached; loot box \"LootBox\" cannot be reached)", true},
        {"lone_manhole", "plays with faults (manhole \"Manhole_A\" has no partner of index 3)",
         false},
        {"manhole_way_in", "", false},  // the wall is passed through the manholes
    };
    // Raised before each use: the first fixture is level 101 and the eighth is 108.
    int level = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        checkLines.clear();
        const std::string file = AsLevel(c.fixture, ++level);
        for (int load = 0; load < 2; ++load) {  // a replay of the level says nothing new
            // The return value is the template that plays, while CurrentLevel keeps the number
            // asked for: no_imposter returns 1 with CurrentLevel at 101.
            EXPECT_EQ(loader->LoadLevel(level, 200, true), c.refused ? 1 : level);
            EXPECT_EQ(loader->CurrentLevel, level) << "the player sees the level asked for";
            ASSERT_TRUE(loader->Level);
            EXPECT_EQ(loader->Level->gameObject()->name == "Level_1", c.refused);
        }
        // The streamed front() is evaluated only when the check fails, so it never reads an empty
        // list.
        if (!*c.reason) {
            EXPECT_TRUE(checkLines.empty()) << checkLines.front();
            continue;
        }
        ASSERT_EQ(checkLines.size(), 1u);
        EXPECT_NE(checkLines[0].find(file), std::string::npos) << checkLines[0];
        EXPECT_NE(checkLines[0].find(c.reason), std::string::npos) << checkLines[0];
        // lone_manhole also logs one line, but without this ending, since its own stage plays.
        EXPECT_EQ(checkLines[0].ends_with("level 1's plays instead"), c.refused) << checkLines[0];
    }
}

// Values that would keep play, the check or the bot busy without end are refused, naming each
// object and field (a stage asked for by name is refused too: validate_faults runs it so).
TEST_F(StageCheckTest, AStagePastItsLimitsIsRefusedNamingEachValue) {
    const std::string file = AsLevel("unbounded", 150);
    EXPECT_EQ(loader->LoadLevel(150, 200, true), 1);
    ASSERT_TRUE(loader->Level);
    EXPECT_EQ(loader->Level->gameObject()->name, "Level_1");
    ASSERT_EQ(checkLines.size(), 1u);
    for (const char* reason : {
             "\"Task_Far\" stands at (0, 1e+09, 0), outside the stage",
             "\"CrewMate_Far\" CrewMate.taskDurations[0] 1e+09 is outside 0 to 120 s",
             "\"Route_Wide\" WayPoints[1] (2, 40, -0.1) lies outside the stage",
             "\"CrewMate_Fast\" CrewMate.moveSpeed -1 is outside 0 to 20 m/s",
             "\"Saw\" trap cooldown nan is outside 0 to 120 s",
             "\"Saw\" Saw.moveSpeed 1e+09 is outside 0 to 20 m/s",
         })
        EXPECT_NE(checkLines[0].find(reason), std::string::npos) << reason;
    EXPECT_NE(checkLines[0].find(file), std::string::npos);
    EXPECT_TRUE(checkLines[0].ends_with("; level 1's plays instead")) << checkLines[0];

    // A crowd: each character counts, and so does each object they are made of.
    struct Crowd {
        // Counts the imposter too, so 101 means 100 added crewmates.
        int crew;
        const char* reason;
    };
    for (const Crowd c : {Crowd{100, ""}, Crowd{101, "(101 characters, over the 100"},
                          Crowd{180, "(more than 5000 objects, the most a stage may hold)"}}) {
        SCOPED_TRACE(c.crew);
        checkLines.clear();
        // The copied template is read, extended in memory, then written back over the same file.
        nlohmann::json stage =
            nlohmann::json::parse(std::ifstream(AsLevel("no_goal", 300 + c.crew)));
        auto& objects = stage["objects"];
        for (int k = 0; k < c.crew - 1; ++k)  // the imposter is one
            objects.push_back({{"id", 10 + k},
                               {"parent", 1},
                               {"prefab", "Characters/CrewMate"},
                               {"overrides", {{"transform", {{"position", {0, -4, 0}}}}}}});
        // Id 10 is the first crewmate added; listing it gives the stage a goal, without which
        // no_goal would be refused for that instead.
        objects[0]["components"][1]["fields"]["CrewMates"].push_back({{"ref", 10}});
        // The temporary stream closes at the end of this statement, so the file is complete before
        // LoadLevel reads it.
        std::ofstream(folder / "StageLevel" /
                      ("Level_" + std::to_string(300 + c.crew) + ".prefab.json"))
            << stage.dump();
        loader->LoadLevel(300 + c.crew, 500, true);
        if (!*c.reason) {
            EXPECT_TRUE(checkLines.empty()) << checkLines.front();
            continue;
        }
        ASSERT_EQ(checkLines.size(), 1u);
        EXPECT_NE(checkLines[0].find(c.reason), std::string::npos) << checkLines[0];
    }
}

TEST_F(StageCheckTest, TheStageThatPlaysInsteadIsSetUpWithItsGoals) {
    AsLevel("no_imposter", 101);
    loader->LoadLevel(101, 200, false);
    // The stage is looked at only after this half second, unlike the loads above that pass true
    // and check it at once.
    Seconds(0.5f);
    ASSERT_TRUE(loader->Level);
    loader->Level->SetUp();
    EXPECT_GT(loader->Level->TotalGoalsCount(), 0);
    // The template asked for has no imposter, so finding one shows that the replacement was set
    // up.
    EXPECT_TRUE(loader->Level->FirstImposter());
}
