/*
 * Checks the shop catalogue at two levels: text parsed straight through CatalogueFile, and the
 * running catalogue behind Assets() after a Start(). Start() reopens the preference file and
 * builds the controllers anew, so a test writes its Prefs first, starts, acts on the items, and
 * starts again to see what was really stored. Items answer IsUnlocked() and UCCurrent() from the
 * catalogue together with the saved data, which is why many checks look at both sides. Items and
 * stores belong to one run, so they are fetched again after each restart.
 */
#include <gtest/gtest.h>

#include "economy_fixture.h"
#include "game/economy/catalogue_file.h"
#include "game/economy/pref_keys.h"

using namespace game;
using platform::Prefs;

namespace {

// Keeps the list's order and any duplicates, so a comparison with the result checks sorting as
// well as which entries survived.
std::vector<int> Ids(const std::vector<ShopItemData>& items) {
    std::vector<int> ids;
    for (const auto& item : items) ids.push_back(item.ID);
    return ids;
}

}  // namespace

TEST_F(EconomyTest, ShippedCatalogueReadsWholeWithAnItemPerSkinAndWeapon) {
    // Starts at a value no count can have, so a Load that leaves it unwritten fails the check
    // against 0.
    int errorCount = -1;
    CatalogueFile file = CatalogueFile::Load("catalogue/items", &errorCount);
    EXPECT_EQ(errorCount, 0);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // The two size checks are ASSERTs because the loops below index up to 7 and 9; a shorter list
    // has to end the test before they run.
    ASSERT_EQ(file.ListSkinItemData.size(), 8u);     // one per Skin colour
    ASSERT_EQ(file.ListWeaponItemData.size(), 10u);  // one per WeaponType but None
    for (int id = 0; id < 8; ++id) EXPECT_EQ(file.ListSkinItemData[id].ID, id);
    for (int id = 0; id < 10; ++id) EXPECT_EQ(file.ListWeaponItemData[id].ID, id);

    for (const auto& skin : file.ListSkinItemData) {
        EXPECT_TRUE(skin.AvatarSprite && skin.AvatarSpriteLock && skin.MainMaterial) << skin.ID;
    }
    for (const auto& weapon : file.ListWeaponItemData) {
        EXPECT_TRUE(weapon.AvatarSprite && weapon.AvatarSpriteLock && weapon.SfxAttack)
            << weapon.ID;
    }

    // Up to here the file was read on its own. Whether an item is unlocked also depends on the
    // saved game, so the same catalogue is now loaded by a started game.
    Start("catalogue/items");
    EXPECT_TRUE(Assets().SkinItems.at(0)->IsUnlocked()) << "the first skin is owned";
    EXPECT_TRUE(Assets().WeaponItems.at(0)->IsUnlocked()) << "the first weapon is owned";
    EXPECT_FALSE(Assets().ListItemsToUnlock.empty());
}

TEST_F(EconomyTest, DamagedCatalogueKeepsWhatItCanAndSaysWhere) {
    struct Case {
        std::string text;
        std::vector<int> skins;
        int errorCount;
        std::string message;
    };
    // Each row gives the text, the skin IDs that survive, the number of errors and a part of one
    // message. A faulty entry is dropped whole while its neighbours stay: with IDs 2000000000 and
    // 1, only 1 is left. Of two entries with the same ID the first wins. An unknown key beside the
    // lists costs an error but no entry.
    const Case cases[] = {
        {"{\"ListSkinItemData\": [", {}, 1, "not a JSON object"},
        {"{\"ListSkinItemData\": " + std::string(100000, '['), {}, 1, "more than 64 deep"},
        {R"({"ListSkinItemData": 4})", {}, 1, "ListSkinItemData is not a list"},
        {R"({"ListSkinItemData": [{"ID": 0}, {"ID": 1, "UnlockBy": "Gold"}]})",
         {0},
         1,
         "field ListSkinItemData[1].UnlockBy"},
        {R"({"ListSkinItemData": [{"ID": 0}, {"ID": 0, "UCTotal": 9}]})",
         {0},
         1,
         "the ID 0 is taken already"},
        {R"({"ListSkinItemData": [{"ID": -2}, {"ID": 1, "Price": 9}]})",
         {},
         2,
         "ListSkinItemData[1]"},
        {R"({"ListSkinItemData": [{"ID": 0, "Type": "Weapon"}, {"ID": 1, "Type": "Skin"}]})",
         {1},
         1,
         "not its list's kind"},
        {R"({"ListSkinItemData": [{"ID": 0}], "Skins": []})", {0}, 1, "unknown key \"Skins\""},
        {R"({"ListSkinItemData": [{"ID": 2000000000}, {"ID": 1}]})",
         {1},
         1,
         "the ID 2000000000 is not from 0 to 999"},
        {R"({"ListSkinItemData": [{"ID": 0, "UCTotal": -500}, {"ID": 1}]})",
         {1},
         1,
         "UCTotal must not be negative"},
        {R"({"ListSkinItemData": [{"ID": 0}, {"ID": 1, "LevelLimit": -3}]})",
         {0},
         1,
         "LevelLimit must not be negative"},
        {R"({"ListSkinItemData": [{"ID": 0, "AvatarSprite": {"asset": "nope/Red"}}]})",
         {},
         1,
         "nope/Red"},
    };
    for (const Case& c : cases) {
        // The lines add up over the whole test; without clearing, Logged() could be satisfied by
        // an earlier case.
        errors.clear();
        int errorCount = -1;
        CatalogueFile file = CatalogueFile::Parse(c.text, "items.json", &errorCount);
        EXPECT_EQ(Ids(file.ListSkinItemData), c.skins) << c.text;
        EXPECT_EQ(errorCount, c.errorCount) << c.text;
        EXPECT_TRUE(Logged("items.json")) << c.text;
        EXPECT_TRUE(Logged(c.message)) << c.text << "\n" << (errors.empty() ? "" : errors[0]);
    }

    // A missing file: the game runs on with an empty catalogue and the saved progress intact.
    Prefs::SetInt(PrefKeys::DataReset, 0);
    // Skin 1 has progress 4. The lowered reset marker above lets this record load; with the marker
    // absent the start would put it aside and begin a fresh game.
    Prefs::SetString(PrefKeys::DataName, R"({"Coin":9,"SkinUnlockProgress":[0,4]})");
    DataController* store = Start("catalogue/missing");
    EXPECT_TRUE(Logged("catalogue/missing cannot be read"));
    EXPECT_TRUE(Assets().ListSkinItemData.empty());
    // Saving is the step that could lose progress, since no skin is known in this run. The stored
    // list must still begin with 0, 4; the next start, on the small catalogue with four skins,
    // only adds zeros behind it.
    store->SaveData();
    EXPECT_EQ(Start()->Data.SkinUnlockProgress, (std::vector<int>{0, 4, 0, 0}));
}

TEST_F(EconomyTest, CatalogueIsSortedAndTheTrackRunsByRequiredLevel) {
    Start();
    // Level limit first, then the goal; the file lists them in another order.
    EXPECT_EQ(Ids(Assets().ListSkinItemData), (std::vector<int>{0, 3, 2, 1}));
    // The kind is part of each entry because skins and weapons number their IDs separately: ID 1
    // and ID 2 both occur twice on this track.
    std::vector<std::pair<ItemType, int>> track;
    for (const ShopItemData* item : Assets().ListItemsToUnlock)
        track.emplace_back(item->Type, item->ID);
    const std::vector<std::pair<ItemType, int>> expected = {
        {ItemType::Weapon, 1},  // level 5, 300 coins
        {ItemType::Skin, 2},    // level 10, 3 videos
        {ItemType::Weapon, 2},  // level 10, 100 coins
        {ItemType::Skin, 1},    // level 12
    };
    EXPECT_EQ(track, expected) << "items without a level limit stay off the track";
    EXPECT_EQ(Assets().ListSkinSprites.size(), 4u);
    // Negative means the first item comes earlier: weapon 1 has level 5, skin 2 has level 10. An
    // item compared with itself must give 0, as a sort needs.
    EXPECT_EQ(Assets().ShopItemComparer(*Assets().WeaponItems.at(1), *Assets().SkinItems.at(2)),
              -1);
    EXPECT_EQ(Assets().ShopItemComparer(*Assets().SkinItems.at(0), *Assets().SkinItems.at(0)), 0);
}

TEST_F(EconomyTest, LevelItemUnlocksAtItsLevelWithoutPurchase) {
    DataController* store = Start();
    const ShopItemData& byLevel = *Assets().SkinItems.at(1);  // UCTotal 12
    // For this kind of item the progress is the player's level itself, so changing Data.Level is
    // enough: 11 of 12 is locked, 12 of 12 is unlocked, with no unlock call between.
    store->Data.Level = 11;
    EXPECT_FALSE(byLevel.IsUnlocked());
    store->Data.Level = 12;
    EXPECT_TRUE(byLevel.IsUnlocked());
    EXPECT_EQ(byLevel.UCCurrent(), 12);
}

TEST_F(EconomyTest, UnlockProgressNeverGoesDownAndIsSavedWhenAsked) {
    Prefs::SetInt(PrefKeys::DataReset, 0);
    Prefs::SetString(PrefKeys::DataName, R"({"SkinUnlockProgress":[0,0,2,0]})");
    DataController* store = Start();
    const ShopItemData& video = *Assets().SkinItems.at(2);  // 3 videos
    // Both refused updates below ask for a save, so comparing the whole stored text shows that
    // they wrote nothing at all.
    const std::string before = Prefs::GetString(PrefKeys::DataName);

    Assets().UpdateSkinItemUC(2, 1, true);  // below the saved 2
    Assets().UpdateSkinItemUC(9, 5, true);  // no such skin
    EXPECT_EQ(video.UCCurrent(), 2);
    EXPECT_EQ(Prefs::GetString(PrefKeys::DataName), before) << "nothing saved";

    // Without the save flag only the running item moves to 3 of 3; the record keeps 2. The same
    // value is then sent with the flag set, so an update equal to the current progress must still
    // reach the record.
    Assets().UpdateSkinItemUC(2, 3, false);
    EXPECT_TRUE(video.IsUnlocked());
    EXPECT_EQ(store->Data.SkinUnlockProgress[2], 2) << "not recorded without saving";
    Assets().UpdateSkinItemUC(2, 3, true);
    Start();
    EXPECT_TRUE(Assets().SkinItems.at(2)->IsUnlocked());
}

TEST_F(EconomyTest, UnlockingAnItemRecordsFullProgressAndEquipsIt) {
    DataController* store = Start();
    // A fresh game holds no coins, so UnlockItem evidently leaves payment to its caller. It fills
    // the progress to the item's goal, 300 for this weapon, and equips it.
    Assets().UnlockItem(*Assets().WeaponItems.at(1));
    Assets().UnlockItem(*Assets().SkinItems.at(3));
    EXPECT_EQ(store->Data.WeaponID, 1);
    EXPECT_EQ(store->Data.SkinID, 3);
    EXPECT_EQ(store->Data.WeaponUnlockProgress[1], 300);
    Assets().UnlockWeapon(7);  // no such weapon: nothing changes
    EXPECT_EQ(store->Data.WeaponID, 1);
    store->SaveData();

    store = Start();
    EXPECT_TRUE(Assets().WeaponItems.at(1)->IsUnlocked());
    EXPECT_TRUE(Assets().SkinItems.at(3)->IsUnlocked());
    // A neighbour that was never unlocked must stay locked, which would show progress written at a
    // wrong index.
    EXPECT_FALSE(Assets().SkinItems.at(2)->IsUnlocked());
    EXPECT_EQ(store->Data.SkinID, 3);
}

TEST_F(EconomyTest, AuthoringAidsAddAndRemoveEntriesWithTheirPictures) {
    Start("catalogue/items");
    platform::Sprite* lastPicture = Assets().ListSkinSprites.back().get();
    Assets().AddSkin();
    // Looked up after AddSkin, because growing the list may move its entries and leave older
    // references dangling. The shipped skins use IDs 0 to 7, so the new one gets 8.
    const ShopItemData& added = *Assets().SkinItems.at(8);
    EXPECT_EQ(added.Type, ItemType::Skin);
    EXPECT_EQ(added.UCTotal, 1);
    EXPECT_EQ(added.AvatarSprite.get(), lastPicture);
    ASSERT_EQ(Assets().ListSkinSprites.size(), 9u);
    EXPECT_EQ(Assets().ListSkinSprites[8].get(), lastPicture);
    EXPECT_EQ(Assets().SkinItems.at(0)->ID, 0) << "the index follows the grown list";

    Assets().RemoveWeapon(0);  // the first entry in catalogue order: Default
    EXPECT_EQ(Assets().WeaponItems.count(0), 0u);
    EXPECT_EQ(Assets().ListWeaponItemData.size(), 9u);
    Assets().RemoveWeapon(42);  // no such index: nothing happens
    EXPECT_EQ(Assets().ListWeaponItemData.size(), 9u);
}

TEST_F(EconomyTest, TestModeUnlocksEverythingAndFundsTheRunWithoutSavingIt) {
    Prefs::SetInt(PrefKeys::DataReset, 0);
    Prefs::SetString(PrefKeys::DataName, R"({"Coin":35,"SkinUnlockProgress":[0,0,1,0]})");
    DataController* store = Start("catalogue/small", true);
    for (const auto& [id, skin] : Assets().SkinItems) EXPECT_TRUE(skin->IsUnlocked()) << id;
    for (const auto& [id, weapon] : Assets().WeaponItems) EXPECT_TRUE(weapon->IsUnlocked()) << id;
    // Test mode opens the items without filling their progress: skin 2 still shows 1 of its 3
    // videos, so a later save has no false progress to record.
    EXPECT_EQ(Assets().SkinItems.at(2)->UCCurrent(), 1) << "progress as saved";
    EXPECT_EQ(store->Data.Coin, 10000);
    EXPECT_EQ(Prefs::GetString(PrefKeys::DataName).find("10000"), std::string::npos);

    // A normal start on the same store must find the 35 coins and the locked skin again. The
    // earlier store pointer belongs to the previous run, hence Instance() below.
    Start();
    EXPECT_FALSE(Assets().SkinItems.at(2)->IsUnlocked());
    EXPECT_EQ(DataController::Instance()->Data.Coin, 35);
}
