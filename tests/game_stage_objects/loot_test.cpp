// Loot: a touched coin flies to the imposter and is collected, a box breaks into coins on free
// cells that can be picked up only once they have popped in, and a reset brings loot back.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "game/flow/constants.h"
#include "game/stage_objects/loot_box.h"
#include "platform/core/debug.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/resources.h"
#include "stage_objects_world.h"

using platform::Vector3;

namespace {

using LootTest = StageObjectsTest;

TEST_F(LootTest, ATouchedCoinFliesToTheImposterThenSpinsAwayAndIsHidden) {
    auto* coin = Place<game::Loot>("StageObjects/Coin", {2, 0, 0}, "Coin");
    coin->SetUp();
    game::Imposter* imposter = PlaceImposter({0, 0, 0});
    Frames(2);
    imposter->transform()->set_position({1.7f, 0, 0});
    Frames(2);
    EXPECT_FALSE(coin->col->enabled()) << "one touch, one pick-up";
    EXPECT_TRUE(EventLines("loot").empty()) << "still on its way";
    Seconds(0.2f);
    const Vector3 at = coin->transform()->position();
    EXPECT_NEAR(at.x, 1.7f, 1e-3f);
    EXPECT_NEAR(at.y, 0, 1e-3f);
    ASSERT_EQ(EventLines("loot").size(), 1u);
    EXPECT_NE(EventLines("loot")[0].find("\"kind\":\"Coin\",\"value\":1"), std::string::npos);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Coin"}));
    EXPECT_TRUE(coin->body->activeSelf());
    Seconds(0.4f);
    EXPECT_FALSE(coin->body->activeSelf()) << "faded out by 0.35 s";

    coin->SelfReset(game::StageTransform{"", {2, 0, 0}, {}, {1, 1, 1}});
    EXPECT_TRUE(coin->body->activeSelf());
    EXPECT_TRUE(coin->col->enabled());
    EXPECT_EQ(coin->transform()->position(), Vector3(2, 0, 0));
}

// A failed level's screen must not show a coin the level never credits: the imposter's body
// lying on a coin, or the caught imposter standing on one, picks nothing up.
TEST_F(LootTest, NeitherADeadNorACaughtImposterPicksUpACoin) {
    for (bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "dead" : "caught");
        auto* coin = Place<game::Loot>("StageObjects/Coin", {2, 0, 0}, "Coin");
        coin->SetUp();
        game::Imposter* imposter = PlaceImposter({0, 0, 0});
        Frames(2);
        if (killed)
            imposter->Die();
        else
            imposter->GetCaught();
        imposter->transform()->set_position({2, 0, 0});
        Seconds(0.5f);
        EXPECT_TRUE(coin->col->enabled()) << "left on the floor";
        EXPECT_TRUE(coin->body->activeSelf());
        EXPECT_TRUE(EventLines("loot").empty());
        platform::Destroy(coin->gameObject());
        platform::Destroy(imposter->gameObject());
        Frames(1);
    }
}

TEST_F(LootTest, ABrokenBoxDropsItsCoinsOnFreeCellsThatTurnCollectableAfterPoppingIn) {
    // Beside the wall at x 0: the cells at offset -1 (x = 0) are inside it.
    auto* box = Place<game::LootBox>("StageObjects/LootBox", {1, -8, 0}, "Box");
    box->Value = 14;
    Frames(2);
    box->OnHit();
    EXPECT_FALSE(box->col->enabled());
    EXPECT_FALSE(box->mesh->enabled());
    EXPECT_EQ(EventLines("box_opened").size(), 1u);

    std::vector<game::Loot*> coins;
    for (platform::Transform* child : stage->transform()->children())
        if (auto* loot = child->GetComponent<game::Loot>(); loot && loot != box)
            coins.push_back(loot);
    ASSERT_EQ(coins.size(), 14u);
    std::set<std::pair<int, int>> cells;
    for (game::Loot* coin : coins) {
        const Vector3 offset = coin->transform()->position() - Vector3(1, -8, 0);
        EXPECT_NE(offset.x, -1) << "a cell inside the wall";
        EXPECT_GE(offset.x, -2);
        EXPECT_LE(offset.x, 1);
        EXPECT_FLOAT_EQ(coin->transform()->localPosition().z, 0);
        cells.insert({static_cast<int>(offset.x), static_cast<int>(offset.y)});
        EXPECT_FALSE(coin->col->enabled());
    }
    EXPECT_EQ(cells.size(), 12u) << "every free cell once, then shared";
    Seconds(0.6f);
    EXPECT_FALSE(coins[0]->col->enabled()) << "0.4 s to grow and 0.25 s more";
    Seconds(0.1f);
    EXPECT_TRUE(coins[0]->col->enabled());
}

TEST_F(LootTest, TheImpostersBlowBreaksAnEmptyBoxAheadOfItOnce) {
    game::Imposter* imposter = PlaceImposter({0, 4, 0});  // facing -Y
    auto* box = Place<game::LootBox>("StageObjects/LootBox", {0, 2.6f, 0}, "Box");
    box->Value = 0;
    Seconds(2);
    EXPECT_EQ(EventLines("box_opened").size(), 1u);
    EXPECT_FALSE(box->col->enabled());
    EXPECT_EQ(stage->transform()->children().size(), 4u) << "floor, wall, imposter, box: no coins";
    EXPECT_EQ(imposter->CurrentState, game::State::Idle) << "the attack is over";
    // The blow landing and the box breaking open (the bare imposter swings no weapon sound).
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Blow", "LootBox"}));
}

// A damaged template's coin worth less than nothing would take coins the player earned, and a
// box of thousands would bury the floor: both are held in range as the copy wakes, with a
// message naming the object.
TEST_F(LootTest, CoinCountsFromADamagedTemplateAreHeldInRange) {
    struct Case {
        const char* path;
        int value, held;
    } cases[] = {{"StageObjects/Coin", -50, 0},
                 {"StageObjects/LootBox", 1000, game::Constants::MostCoins},
                 {"StageObjects/LootBox", 7, 7}};
    std::vector<std::string> errors;
    platform::Debug::SetListener([&errors](bool isError, const std::string& line) {
        if (isError) errors.push_back(line);
    });
    for (const Case& c : cases) {
        errors.clear();
        auto* original = platform::Resources::Load<platform::GameObject>(c.path);
        ASSERT_TRUE(original);
        game::Loot* loot = original->GetComponent<game::Loot>();
        const int shipped = std::exchange(loot->Value, c.value);
        auto* copy = Place<game::Loot>(c.path, {10, 10, 0});
        loot->Value = shipped;
        EXPECT_EQ(copy->Value, c.held) << c.value;
        EXPECT_EQ(errors.size(), c.value == c.held ? 0u : 1u) << c.value;
        if (!errors.empty()) {
            EXPECT_EQ(errors[0].rfind(original->name + ": Value", 0), 0u) << errors[0];
        }
        if (auto* box = dynamic_cast<game::LootBox*>(copy)) {
            const size_t before = stage->transform()->children().size();
            box->OnHit();
            EXPECT_EQ(stage->transform()->children().size() - before, size_t(c.held));
        }
    }
    platform::Debug::SetListener(nullptr);
}

}  // namespace
