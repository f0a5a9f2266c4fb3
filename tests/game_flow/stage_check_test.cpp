/*
 * Loads broken stage templates through LevelController and checks which stage plays and what is
 * logged. The fixture adds a folder of its own to the asset search paths, copies a template there
 * under a level number, and gathers the log lines that speak of a stage template. One test walks a
 * table of templates, loading each twice, and compares the returned level, the stage's name and
 * the single log line. The other sets up the replacement stage and looks for its goals and
 * imposter.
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
    void SetUp() override {
        StageFlowTest::SetUp();
        std::filesystem::create_directories(folder / "StageLevel");
        platform::Application::extraAssetPaths = {folder.string()};
        platform::Debug::SetListener([this](bool, const std::string& m) {
            if (m.find("The stage template") != std::string::npos) checkLines.push_back(m);
        });
        loader = platform::Scenes::Active()
                     .CreateObject("LevelController")
                     ->AddComponent<LevelController>();
    }
    // The listener captures this, so it is removed before the fixture goes. The asset paths are
    // static and would otherwise carry over into the next test.
    void TearDown() override {
        platform::Debug::SetListener(nullptr);
        platform::Application::extraAssetPaths.clear();
        StageFlowTest::TearDown();
    }

    // Level `level`'s template becomes the fixture, and is what a load of that level finds.
    std::string AsLevel(const std::string& fixture, int level) {
        std::filesystem::path file =
            folder / "StageLevel" / ("Level_" + std::to_string(level) + ".prefab.json");
        // copy_file throws when the target already exists, so a level number can serve only one
        // fixture per folder.
        std::filesystem::copy_file(
            std::filesystem::path(SS_TEST_DATA_DIR) / "faults" / (fixture + ".prefab.json"), file);
        return file.string();
    }

    std::vector<std::string> checkLines;
    LevelController* loader = nullptr;
};

}  // namespace

TEST_F(StageCheckTest, AFaultyTemplateIsLoggedOnceWithItsReasonAndLevelOnesPlaysInstead) {
    struct Case {
        const char* fixture;
        const char* reason;  // empty: the template passes
        // Kept apart from the reason, because a fault need not stop the stage: lone_manhole is
        // logged and still plays.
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
    int level = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        checkLines.clear();
        const std::string file = AsLevel(c.fixture, ++level);
        for (int load = 0; load < 2; ++load) {  // a replay of the level says nothing new
            // For no_imposter, level 101, the load returns 1 while CurrentLevel stays 101.
            EXPECT_EQ(loader->LoadLevel(level, 200, true), c.refused ? 1 : level);
            EXPECT_EQ(loader->CurrentLevel, level) << "the player sees the level asked for";
            ASSERT_TRUE(loader->Level);
            EXPECT_EQ(loader->Level->gameObject()->name == "Level_1", c.refused);
        }
        if (!*c.reason) {
            EXPECT_TRUE(checkLines.empty()) << checkLines.front();
            continue;
        }
        // Two loads must leave exactly one line; the assert also guards the indexing below.
        ASSERT_EQ(checkLines.size(), 1u);
        EXPECT_NE(checkLines[0].find(file), std::string::npos) << checkLines[0];
        EXPECT_NE(checkLines[0].find(c.reason), std::string::npos) << checkLines[0];
        EXPECT_EQ(checkLines[0].ends_with("level 1's plays instead"), c.refused) << checkLines[0];
    }
}

TEST_F(StageCheckTest, TheStageThatPlaysInsteadIsSetUpWithItsGoals) {
    AsLevel("no_imposter", 101);
    loader->LoadLevel(101, 200, false);
    Seconds(0.5f);
    ASSERT_TRUE(loader->Level);
    // The template of level 101 has no imposter, so finding one afterwards shows that the
    // replacement was set up.
    loader->Level->SetUp();
    EXPECT_GT(loader->Level->TotalGoalsCount(), 0);
    EXPECT_TRUE(loader->Level->FirstImposter());
}
