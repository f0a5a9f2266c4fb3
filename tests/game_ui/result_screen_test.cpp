#include <gtest/gtest.h>

#include "game/flow/stage_controller_3d.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_services.h"
#include "game/ui/unlock_progress.h"
#include "game_ui_fixture.h"
#include "platform/core/time.h"

using namespace platform;
using game::ComputeUnlockProgress;
using game::PercentText;

TEST(UnlockProgressTest, StepsFromThePreviousItemToTheNext) {
    struct Case {
        int level, previous, next;
        const char *from, *to;
        bool reached;
    };
    const Case cases[] = {
        // A first item at level 3: a third per level, reached as the counter gets to 4.
        {1, 0, 3, "0%", "0%", false},
        {2, 0, 3, "0%", "33%", false},
        {3, 0, 3, "33%", "66%", false},
        {4, 0, 3, "66%", "100%", true},
        // A skipped level stepped past the item: it is reached, and the bar stops at full.
        {8, 4, 6, "100%", "100%", true},
        {10, 4, 6, "100%", "100%", true},
        {5, 10, 20, "0%", "100%", true},  // a negative share counts as reached
        {7, 6, 6, "0%", "100%", true},    // two items at one level: the second comes along
    };
    for (const Case& c : cases) {
        game::UnlockProgress p = ComputeUnlockProgress(c.level, c.previous, c.next);
        EXPECT_EQ(PercentText(p.from), c.from) << c.level << " " << c.previous << " " << c.next;
        EXPECT_EQ(PercentText(p.to), c.to) << c.level << " " << c.previous << " " << c.next;
        EXPECT_EQ(p.Reached(), c.reached) << c.level << " " << c.previous << " " << c.next;
    }
}

class ResultScreenTest : public EconomyUiTest {
protected:
    // Looks at the whole parent chain, so an object inside a hidden field counts as hidden.
    bool Shown(const std::string& path) const { return Find(path)->activeInHierarchy(); }
    // Reads the file again on each call and takes the latest entry. At least one result must have
    // been reported, since back() on an empty list is undefined.
    nlohmann::json LastResult() const { return Events("result").back(); }
    // Items are addressed by their index in the unlock list, the same number that
    // LastUnlockItemByLevel holds. An index past the end throws.
    const game::ShopItemData* TrackItem(size_t index) {
        return Assets().ListItemsToUnlock.at(index);
    }

    const std::string result = "MainCanvas/ResultCanvas/";
};

TEST_F(ResultScreenTest, ReachingTheOfferedItemOffersItsClaimAndMovesTheTrackOn) {
    data->Data.Level = 3;  // the first item, a weapon, comes with level 2
    ui->ShowLevelComplete(2, 25, 3, true, TrackItem(0));
    EXPECT_EQ(ui->txtLevelComplete->text, "LEVEL 2\n<size=80>COMPLETED</size>");
    // The offer shows four times the level's 25 coins.
    EXPECT_EQ(ui->txtCoinCollectedX4->text, "100");
    EXPECT_EQ(ui->txtNewItemUnlock->text, "NEW WEAPON UNLOCKED!");
    // The track moves on as soon as the screen is shown, without waiting for the claim.
    EXPECT_EQ(data->Data.LastUnlockItemByLevel, 0);
    EXPECT_TRUE(Shown(result + "ItemUnlockField"));
    EXPECT_FALSE(Shown(result + "LootField")) << "the claim takes the coin reward's place";
    EXPECT_FALSE(Shown(result + "BtnCoinLoseIt"));
    EXPECT_TRUE(ui->btnClaimItem->blocksRaycasts);
    EXPECT_EQ(LastResult()["unlock_progress"], 100);

    Seconds(1.1f);  // the bar has filled: the flourish
    EXPECT_FALSE(Shown(result + "UnlockItemBg/TxtUnlockProgress"));
    EXPECT_EQ(ui->newItemUnlock->alpha, 1);
    // 192 frames have passed, or 3.2 s. The decline button is still fading in and takes no touches
    // until that is over.
    Seconds(2.1f);  // declining comes only after 3 s, once faded in
    EXPECT_FALSE(ui->btnItemLoseIt->blocksRaycasts);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(ui->btnItemLoseIt->alpha, 0.6f);
    EXPECT_TRUE(ui->btnItemLoseIt->blocksRaycasts);
}

TEST_F(ResultScreenTest, TheProgressBarFillsFromTheOldShareToTheNew) {
    // From the item of level 21 toward that of level 24, level 23 is the second of three.
    data->Data.LastUnlockItemByLevel = 8;
    data->Data.Level = 24;
    ASSERT_EQ(TrackItem(8)->LevelLimit, 21);
    ui->ShowLevelComplete(23, 10, 3, true, TrackItem(9));
    // The text and picture start at the old share, 1 of 3 levels, and move to 2 of 3 within about
    // a second.
    EXPECT_EQ(ui->txtUnlockProgress->text, "33%");
    EXPECT_FLOAT_EQ(ui->unlockItemAva->fillAmount(), 1.0f / 3);
    Seconds(1.1f);
    EXPECT_EQ(ui->txtUnlockProgress->text, "66%");
    // The item isn't reached, so the track stays on the previous one and the coin reward keeps its
    // place.
    EXPECT_EQ(data->Data.LastUnlockItemByLevel, 8);
    EXPECT_TRUE(Shown(result + "LootField"));
    EXPECT_TRUE(Shown(result + "BtnCoinLoseIt"));
    EXPECT_FALSE(Shown(result + "ItemUnlockField"));
}

TEST_F(ResultScreenTest, AFailedLevelOffersOnlyReplayAndSkip) {
    ui->ShowLevelComplete(3, 10, 1, false, nullptr);
    EXPECT_EQ(ui->txtLevelComplete->text, "LEVEL 3\n<size=80>FAILED</size>");
    EXPECT_TRUE(Shown(result + "BtnEndGameReplay"));
    EXPECT_TRUE(Shown(result + "BtnSkip"));
    for (const char* hidden : {"LootField", "UnlockItemBg", "ItemUnlockField", "BtnCoinLoseIt"})
        EXPECT_FALSE(Shown(result + hidden)) << hidden;
    nlohmann::json e = LastResult();
    EXPECT_EQ(e["completed"], false);
    // Without an item the progress is reported as null and not as 0, which would mean an item with
    // no progress yet.
    EXPECT_TRUE(e["unlock_progress"].is_null());
}

TEST_F(ResultScreenTest, TheStarsOfTheInGameBarAndAFailuresReasonShowOnTheResult) {
    auto stars = [&] {
        int on = 0;
        for (int i = 1; i <= 3; ++i)
            on += Shown(result + "ResultStar" + std::to_string(i) + "/Star") ? 1 : 0;
        return on;
    };
    game::GlobalController::StartSceneName = "Splash";  // a stage flow counts the stars
    platform::Scenes::Active().CreateObject("Flow")->AddComponent<game::StageController3D>();
    game::GlobalController::StartSceneName = "Game3D";
    ui->ShowInGameUI(3);
    ui->UpdateLevelProgress(2, 4);  // half the goals: the bar shows its stars for a half
    const int barStars = game::UiServices::ProgressStars(0.5f);
    ASSERT_GT(barStars, 0);
    ui->SetFailReason("A saw got you");
    ui->ShowLevelComplete(3, 0, 1, false, nullptr);
    EXPECT_EQ(stars(), barStars);
    EXPECT_TRUE(Shown(result + "TxtFailReason"));
    EXPECT_EQ(ui->txtFailReason->text, "A saw got you");

    ui->ShowInGameUI(4);
    ui->UpdateLevelProgress(4, 4);
    ui->SetFailReason("");
    ui->ShowLevelComplete(4, 0, 1, true, nullptr);
    EXPECT_EQ(stars(), 3);
    EXPECT_FALSE(Shown(result + "TxtFailReason")) << "a won level gives no reason";
}

TEST_F(ResultScreenTest, ALevelWithoutCoinsOrItemStillLeadsOn) {
    // With no coins there is nothing to multiply, so the reward field is hidden, but the button
    // that moves on must remain or the player would be stuck.
    ui->ShowLevelComplete(30, 0, 2, true, nullptr);
    EXPECT_FALSE(Shown(result + "LootField"));
    EXPECT_FALSE(Shown(result + "UnlockItemBg"));
    EXPECT_TRUE(Shown(result + "BtnCoinLoseIt"));
}

TEST_F(ResultScreenTest, TheTimesFourCountEndsOnTheStoredBalanceThenMovesOn) {
    data->Data.Coin = 200;  // the level's 25, and the reward's 75 credited when it was earned
    ui->ShowLevelComplete(4, 25, 3, true, nullptr);
    int movedOn = 0;
    ui->ShowClaimX4Coin(25, [&] { ++movedOn; });
    EXPECT_FALSE(Shown(result + "LootField/BtnClaimX4"));
    EXPECT_FALSE(Shown(result + "BtnCoinLoseIt"));
    Seconds(0.5f);
    EXPECT_EQ(movedOn, 0);
    Seconds(0.6f);
    EXPECT_EQ(movedOn, 1);
    EXPECT_EQ(ui->txtCoin->text, "200");
}

// A thumb still on the stage as the result screen comes up, or one that lands within 0.3 s of
// it, presses nothing; a press after that does.
class ResultButtonsTest : public ResultScreenTest {
protected:
    void SetUp() override {
        ResultScreenTest::SetUp();
        ui->cover->gameObject()->SetActive(false);  // as the home screen leaves it
        for (const char* path : {"BtnEndGameReplay", "BtnSkip", "BtnCoinLoseIt"})
            Get<game::UIButton>(result + path)->onPress.AddListener([this] { ++presses; });
    }
    int presses = 0;
};

TEST_F(ResultButtonsTest, APressThatBeganBeforeTheScreenPressesNothing) {
    const Vector2 replay{360, 360};  // the buttons' middles on the 720 × 1280 screen
    Press(replay);                   // the thumb is down before the failed level's screen appears
    ui->ShowLevelComplete(3, 10, 1, false, nullptr);
    Seconds(0.5f);
    Release(replay);
    EXPECT_EQ(presses, 0);
    Tap(replay);
    EXPECT_EQ(presses, 1) << "a fresh press once the buttons have been up 0.3 s";
}

TEST_F(ResultButtonsTest, APressWithinTheFirstPointThreeSecondsPressesNothing) {
    const Vector2 next{360, 210};
    Time::set_timeScale(0);  // unscaled time counts, as under a pause
    ui->ShowLevelComplete(4, 0, 1, true, nullptr);
    Seconds(0.1f);
    Tap(next);
    EXPECT_EQ(presses, 0) << "a press 0.1 s after NEXT LEVEL appeared";
    Seconds(0.25f);
    Tap(next);
    EXPECT_EQ(presses, 1);
    Time::set_timeScale(1);
}
