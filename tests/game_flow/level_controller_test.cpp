/*
 * Checks which stage LevelController puts into play for a requested level, a released-levels count
 * and a force flag. The tests never call UseStage, so the loader works from a stage placed under
 * it or from the shipped templates. LoadLevel returns the number of the template played, while
 * CurrentLevel holds the number shown to the player, and the two can differ. The last test follows
 * the templates' lifetime through the resource cache.
 */
#include <filesystem>

#include "flow_fixture.h"
#include "platform/core/random.h"
#include "platform/scene/resources.h"

using namespace game;

namespace {

class LevelLoadTest : public StageFlowTest {
protected:
    LevelController* MakeLoader() {
        platform::GameObject* go = platform::Scenes::Active().CreateObject("LevelController");
        return go->AddComponent<LevelController>();
    }
    // A stage placed in the scene under the loader, as a level designer would.
    void Place(LevelController* loader, const std::string& name) {
        platform::GameObject* stage = platform::Scenes::Active().CreateObject(name);
        stage->AddComponent<SingleStageController>();
        stage->transform()->SetParent(loader->transform());
    }
    static std::filesystem::path ShippedLevel(int n) {
        return std::filesystem::path(SS_ASSET_DIR) / "StageLevel" /
               ("Level_" + std::to_string(n) + ".prefab.json");
    }
    // Counts directory entries by name prefix, so the expected total follows the shipped files and
    // needs no edit when levels are added.
    static int ShippedLevelsCount() {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(SS_ASSET_DIR) / "StageLevel"))
            count += entry.path().filename().string().starts_with("Level_");
        return count;
    }
};

}  // namespace

TEST_F(LevelLoadTest, APlacedStagePlaysAsItIsUnlessTheChangeIsForced) {
    LevelController* loader = MakeLoader();
    Place(loader, "Level_3");
    // The placed stage wins over the requested 7, and both the result and CurrentLevel take the 3
    // from it.
    EXPECT_EQ(loader->LoadLevel(7, 50, false), 3);
    EXPECT_EQ(loader->CurrentLevel, 3);
    EXPECT_EQ(loader->Level->gameObject()->name, "Level_3");

    platform::Ref<platform::GameObject> placed = loader->Level->gameObject();
    EXPECT_EQ(loader->LoadLevel(2, 50, true), 2);
    EXPECT_EQ(loader->CurrentLevel, 2);
    EXPECT_EQ(loader->Level->gameObject()->name, "Level_2");
    // The replaced stage is checked only after a frame has run; the Ref then tests false because
    // its object is gone.
    platform::Engine::Frame(1.0f / 60);
    EXPECT_FALSE(placed);
}

TEST_F(LevelLoadTest, ALevelAboveTheReleasedOnesShowsItsNumberOnAnEarlierTemplate) {
    // A fixed seed makes the choice of template the same on every run.
    platform::Random::InitState(3);
    LevelController* loader = MakeLoader();
    int played = loader->LoadLevel(60, 3, false);
    // The exact pick is left open: any existing template numbered 1 or higher will do, while
    // CurrentLevel must still say 60.
    EXPECT_GE(played, 1);
    EXPECT_TRUE(std::filesystem::exists(ShippedLevel(played))) << played;
    EXPECT_EQ(loader->CurrentLevel, 60);
    ASSERT_TRUE(loader->Level);
    EXPECT_EQ(loader->Level->gameObject()->name, "Level_" + std::to_string(played));
    EXPECT_EQ(loader->GetLevelsCount(), ShippedLevelsCount());
}

TEST_F(LevelLoadTest, AMissingTemplateIsNamedAndLevelOnesPlays) {
    std::vector<std::string> errors;
    platform::Debug::SetListener([&](bool, const std::string& m) { errors.push_back(m); });
    LevelController* loader = MakeLoader();
    // 85 is within the 95 released levels, so its own template is tried first; its absence logs
    // one error and falls back to level 1.
    EXPECT_EQ(loader->LoadLevel(85, 95, false), 1);
    EXPECT_EQ(loader->CurrentLevel, 85);
    ASSERT_TRUE(loader->Level);
    EXPECT_EQ(loader->Level->gameObject()->name, "Level_1");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("StageLevel/Level_85"), std::string::npos) << errors[0];
    platform::Debug::SetListener(nullptr);
}

// A run holds the template of the level in play only: the one before is unloaded once the next
// is copied, and a replay keeps its own.
TEST_F(LevelLoadTest, OnlyTheTemplateOfTheLevelInPlayStaysLoaded) {
    LevelController* loader = MakeLoader();
    ASSERT_EQ(loader->LoadLevel(2, 50, true), 2);
    platform::GameObject* first =
        platform::Resources::Load<platform::GameObject>("StageLevel/Level_2");
    ASSERT_EQ(loader->LoadLevel(2, 50, true), 2);
    // The same address means the cached template was reused, not unloaded and read again.
    EXPECT_EQ(platform::Resources::Load<platform::GameObject>("StageLevel/Level_2"), first)
        << "a replay keeps the template";
    // The Ref observes the template without keeping it alive, so it can show the unload that
    // loading level 3 causes.
    platform::Ref<platform::GameObject> kept = first;
    ASSERT_EQ(loader->LoadLevel(3, 50, true), 3);
    EXPECT_FALSE(kept) << "level 2's template went when level 3's came";
    EXPECT_EQ(loader->Level->gameObject()->name, "Level_3");
}
