#include <gtest/gtest.h>
#include <algorithm>

#include "game/economy/pref_keys.h"
#include "game/ui/shop.h"
#include "game_ui_fixture.h"

using namespace platform;
using game::ShopItem;

// The shop of the game's UI over the shipped catalogue: skin 0 is owned from the start, skin 1
// costs 500 coins from level 5, skin 2 takes three videos from level 11, skin 4 costs 1000 coins
// from level 24. The shop opens at level 11 unless a test says otherwise.
class ShopTest : public EconomyUiTest {
protected:
    void Open(int level = 11) {
        data->Data.Level = level;
        ui->ShowShop();
        Seconds(0.1f);
    }
    ShopItem& Skin(int id) {
        for (const auto& cell : ui->shop->listSkinItems)
            if (cell && cell->Data() && cell->Data()->ID == id) return *cell;
        ADD_FAILURE() << "no cell for skin " << id;
        return *ui->shop->listSkinItems.front();
    }
    static bool Shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }
    // The saved record as the next start reads it.
    nlohmann::json Saved() const {
        return nlohmann::json::parse(Prefs::GetString(game::PrefKeys::DataName, "{}"));
    }
};

TEST_F(ShopTest, BuyingTakesExactlyThePriceAndUnlocksWithoutEquipping) {
    struct Case {
        int coins;
        bool bought;
    };
    for (Case c : {Case{499, false}, Case{500, true}}) {
        data->Data.Coin = c.coins;
        Open();
        ShopItem& skin = Skin(1);
        ASSERT_TRUE(Shown(skin.btnPurchase));
        EXPECT_EQ(skin.txtCost->text, "500");
        EXPECT_EQ(skin.btnPurchaseCanvasGroup->alpha, c.bought ? 1.0f : 0.25f) << c.coins;
        EXPECT_EQ(skin.btnPurchaseCanvasGroup->blocksRaycasts, c.bought) << c.coins;
        size_t savesBefore = Events("saved").size();
        skin.OnPurchase();  // called even when the dimmed button does not react
        EXPECT_EQ(data->Data.Coin, c.bought ? 0 : 499) << c.coins;
        // The price and the item go into one save: a game ended between two would keep one.
        EXPECT_EQ(Events("saved").size() - savesBefore, c.bought ? 1u : 0u) << c.coins;
        EXPECT_EQ(Skin(1).Data()->IsUnlocked(), c.bought);
        EXPECT_EQ(Shown(Skin(1).btnUse), c.bought) << "bought, the cell offers to use it";
        nlohmann::json saved = Saved();
        EXPECT_EQ(saved["Coin"], c.bought ? 0 : 499) << c.coins;
        EXPECT_EQ(saved["SkinID"], 0) << "a bought skin waits to be chosen";
        EXPECT_EQ(saved["SkinUnlockProgress"][1], c.bought ? 500 : 0) << c.coins;
        nlohmann::json purchase = Events("purchase").back();
        EXPECT_EQ(purchase["item"], "skin:1");
        EXPECT_EQ(purchase["price"], 500);
        EXPECT_EQ(purchase["ok"], c.bought);
    }
    data->Data.Coin = 600;
    Skin(1).OnPurchase();  // owned now: nothing more is taken
    EXPECT_EQ(data->Data.Coin, 600);
}

TEST_F(ShopTest, ThreeVideosUnlockAVideoItemAndEachIsSaved) {
    Open();
    ShopItem& skin = Skin(2);
    EXPECT_EQ(skin.txtUC->text, "0/3");
    skin.WatchAds();  // no advertisement can be shown here: nothing is earned
    Seconds(0.5f);
    EXPECT_EQ(skin.txtUC->text, "0/3");
    for (const char* after : {"1/3", "2/3"}) {
        skin.OnWatchAds();
        EXPECT_EQ(skin.txtUC->text, after);
        EXPECT_TRUE(Shown(skin.btnWatchAds));
    }
    skin.OnWatchAds();
    EXPECT_FALSE(skin.txtUC->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(skin.btnWatchAds));
    EXPECT_TRUE(Shown(skin.btnUse));
    skin.OnWatchAds();  // a video arriving late counts for nothing
    EXPECT_EQ(Saved()["SkinUnlockProgress"][2], 3);
}

TEST_F(ShopTest, ChoosingEquipsOnlyAnUnlockedItemAndMovesTheMark) {
    Open();
    EXPECT_TRUE(Shown(Skin(0).select));
    Skin(1).OnSelect();  // still locked
    EXPECT_EQ(data->Data.SkinID, 0);
    EXPECT_TRUE(Shown(Skin(0).select));
    EXPECT_FALSE(Shown(Skin(1).select));

    Assets().UpdateSkinItemUC(1, 500, true);
    Skin(1).OnUse();
    EXPECT_EQ(Saved()["SkinID"], 1);
    EXPECT_TRUE(Shown(Skin(1).select));
    EXPECT_FALSE(Shown(Skin(0).select));
    EXPECT_TRUE(Shown(Skin(0).btnUse));
}

TEST_F(ShopTest, AnItemWaitsForItsLevelBeforeItsButtonShows) {
    data->Data.Coin = 5000;
    Open(23);
    ShopItem& skin = Skin(4);
    EXPECT_TRUE(skin.txtUnlockAtLevel->gameObject()->activeSelf());
    EXPECT_EQ(skin.txtUnlockAtLevel->text, "UNLOCK AT\n<size=60>Lv.24</size>");
    EXPECT_FALSE(Shown(skin.btnPurchase));
    data->Data.Level = 24;
    ui->shop->Refresh();
    EXPECT_FALSE(skin.txtUnlockAtLevel->gameObject()->activeSelf());
    EXPECT_TRUE(Shown(skin.btnPurchase));
}

TEST_F(ShopTest, ClosingGivesTheMainScreenBackAndAPackCreditsItsCoins) {
    Open();
    EXPECT_EQ(ui->content->alpha, 0);
    EXPECT_TRUE(ui->shop->canvasGroup->blocksRaycasts);
    ui->shop->OnCoinPackPurchaseSuccessful(game::CoinPackID::bigpouch);
    EXPECT_EQ(Saved()["Coin"], 1400);
    ui->shop->Hide();
    EXPECT_EQ(ui->content->alpha, 1);
    EXPECT_FALSE(ui->shop->canvasGroup->blocksRaycasts);
}

// Android's back button (Escape here) closes the shop, back to the home screen's content.
TEST_F(ShopTest, TheBackButtonClosesTheShop) {
    Open();
    ASSERT_TRUE(ui->shop->IsShown());
    Input::InjectKeyDown(KeyCode::Escape);
    Input::InjectKeyUp(KeyCode::Escape);
    Seconds(0.1f);
    EXPECT_FALSE(ui->shop->IsShown());
    EXPECT_FALSE(ui->shop->canvasGroup->blocksRaycasts);
    EXPECT_TRUE(ui->content->blocksRaycasts) << "the home screen takes touches again";
    ASSERT_FALSE(Events("back").empty());
    EXPECT_EQ(Events("back").back()["closed"], "shop");
}
