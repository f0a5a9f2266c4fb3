// A crewmate's death: a kill for the stage, its coins on the floor and in the stage's list,
// its cone gone, and the sound sphere that frightens the crewmates it reaches.
#include <cmath>
#include "crew_world.h"
#include "game/characters/victims.h"
#include "game/flow/constants.h"

using game::CrewMate;

namespace {

// The victim and a neighbour 2 units behind it, facing away (so only sound can reach it),
// and a bystander 10 units off.
std::string DeathStage(int coins) {
    return StageWith({10, 11, 12}, CrewMateAt(10, "Victim", 0, 0, 0,
                                              R"(, "coinDrop": )" + std::to_string(coins)) +
                                       ",\n" + CrewMateAt(11, "Neighbour", 0, -2, 180) + ",\n" +
                                       CrewMateAt(12, "Bystander", 10, 0, 0));
}

class CrewDeathTest : public CrewWorldTest {};

TEST_F(CrewDeathTest, DeathCountsAKillDropsCoinsAndFrightensTheNeighbours) {
    game::StageController3D* stage = StartStage(DeathStage(5));
    ASSERT_TRUE(stage);
    stage->StartLevel();
    CrewMate* victim = Crew("Victim");
    const platform::Vector3 at = victim->transform()->position();
    game::Kill(victim, "imposter");
    EXPECT_EQ(stage->numKills, 1);
    EXPECT_FALSE(victim->fov->gameObject()->activeSelf()) << "a dead crewmate sees nothing";
    ASSERT_EQ(stage->ListCoinsOnStage.size(), 5u);
    for (const auto& coin : stage->ListCoinsOnStage) {
        ASSERT_TRUE(coin);
        const platform::Vector3 p = coin->transform()->position();
        EXPECT_EQ(p.z, 0);
        for (float offset : {p.x - at.x, p.y - at.y}) {
            EXPECT_EQ(offset, std::round(offset)) << "a whole step from where it fell";
            EXPECT_GE(offset, -2);
            EXPECT_LE(offset, 1);
        }
    }
    Seconds(0.3f);
    EXPECT_TRUE(Crew("Neighbour")->IsScared()) << "it heard the death";
    EXPECT_FALSE(Crew("Bystander")->IsScared()) << "too far to hear";
    EXPECT_TRUE(stage->AlarmOn);
    EXPECT_FALSE(victim->deathSoundSphere->enabled()) << "the sphere is gone once grown";
    EXPECT_EQ(Events("goal").size(), 1u);
}

// A damaged template's drop is held in range as the crewmate wakes: thousands of coins would
// bury the floor, and a negative count is none.
TEST_F(CrewDeathTest, ADamagedCoinDropIsHeldInRange) {
    game::StageController3D* stage = StartStage(
        StageWith({10, 11}, CrewMateAt(10, "Hoarder", 0, 0, 0, R"(, "coinDrop": 1000)") + ",\n" +
                                CrewMateAt(11, "Debtor", 8, 0, 0, R"(, "coinDrop": -3)")));
    ASSERT_TRUE(stage);
    stage->StartLevel();
    game::Kill(Crew("Hoarder"), "imposter");
    EXPECT_EQ(stage->ListCoinsOnStage.size(), size_t(game::Constants::MostCoins));
    game::Kill(Crew("Debtor"), "imposter");
    EXPECT_EQ(stage->ListCoinsOnStage.size(), size_t(game::Constants::MostCoins));
}

TEST_F(CrewDeathTest, LateStagesMakeNoDeathSound) {
    game::StageController3D* stage = StartStage(DeathStage(0));
    ASSERT_TRUE(stage);
    stage->mapIndex = 20;
    stage->StartLevel();
    game::Kill(Crew("Victim"), "imposter");
    Seconds(0.5f);
    EXPECT_FALSE(Crew("Neighbour")->IsScared());
    EXPECT_FALSE(stage->AlarmOn);
    EXPECT_TRUE(stage->ListCoinsOnStage.empty());
}

TEST_F(CrewDeathTest, StruckOrFrightenedBeforePlayTheyStaySo) {
    game::StageController3D* stage = StartStage(DeathStage(0));
    ASSERT_TRUE(stage);
    game::Kill(Crew("Victim"), "imposter");  // on the home screen
    Seconds(0.3f);
    ASSERT_TRUE(Crew("Neighbour")->IsScared());
    stage->StartLevel();
    Frames(1);
    EXPECT_TRUE(Crew("Victim")->IsDead());
    EXPECT_TRUE(Crew("Neighbour")->IsScared());
}

}  // namespace
