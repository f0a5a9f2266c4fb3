#include <gtest/gtest.h>
#include <sqlite3.h>

#include "game/ui/storage_notice.h"
#include "game_ui_fixture.h"

using game::StorageNotice;

// A store that another connection holds locked cannot take the game's saves: they wait in
// memory, the player is told once, and they reach the file when it is free again.
TEST_F(EconomyUiTest, SavesThatCannotReachTheStoreAreToldOnceAndWrittenLater) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "prefs.sqlite").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Seconds(0.2f);
    EXPECT_TRUE(Events("screen").empty()) << "nothing waits yet";

    data->Data.Coin = 40;
    data->SaveData();
    EXPECT_TRUE(Events("saved").empty()) << "a save held in memory is not said to be saved";
    Seconds(0.2f);
    auto* notice = Get<StorageNotice>("MainCanvas/storage_full");
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->txtContent->text, StorageNotice::Message);
    std::vector<nlohmann::json> screens = Events("screen");
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0]["name"], "storage_full");

    notice->Hide();
    data->Data.Coin = 50;
    data->SaveData();
    Seconds(0.2f);
    EXPECT_EQ(Events("screen").size(), 1u) << "told once";

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    data->SaveData();
    EXPECT_EQ(Events("saved").size(), 1u);
    platform::Prefs::Close();
    ASSERT_TRUE(platform::Prefs::Open(folder.string()));
    EXPECT_NE(platform::Prefs::GetString(game::PrefKeys::DataName).find("\"Coin\":50"),
              std::string::npos);
}
