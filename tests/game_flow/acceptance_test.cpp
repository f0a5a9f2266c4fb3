#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "flow_fixture.h"
#include "game/characters/imposter.h"
#include "game/characters/skin_controller.h"
#include "game/economy/asset_controller.h"
#include "game/economy/pref_keys.h"
#include "game/services/sound_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/prefs/prefs.h"
#include "tests/support/headless_run.h"

using namespace game;

namespace {

// The game as a player meets it: the whole program, headless, played only by scripted fingers
// on the 720 × 1280 screen, on a room where a walk south strikes two crewmates from behind,
// each dropping five coins. The shipped house ads and remote values hold.
class AcceptanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FreshFlowFolder();
        options = HeadlessRun(folder / "data", 3);
        options.eventsFile = (folder / "events.jsonl").string();
        options.scriptFile = (folder / "script.jsonl").string();
        options.stageFile = std::string(SS_TEST_DATA_DIR) + "/two_in_line.prefab.json";
        options.seconds = 10;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // `before` runs before the walk; `after` is appended to it. Times are game seconds.
    void Script(const std::string& before, const std::string& after = "") {
        std::ofstream(options.scriptFile) << before << R"({"at": 2, "tap": [360, 300]}
{"at": 2.5, "down": [360, 640]}
{"at": 2.6, "move": [360, 600]}
{"at": 2.7, "move": [360, 500]}
{"at": 7, "up": [360, 500]}
)" << after;
    }

    // Every event as its name, with the field that tells it apart.
    std::vector<std::string> Story() const {
        std::vector<std::string> story;
        for (const std::string& line : ReadLines(options.eventsFile)) {
            nlohmann::json e = nlohmann::json::parse(line);
            std::string name = e["event"];
            if (name == "screen") name += ":" + e["name"].get<std::string>();
            if (name == "level_loaded") name += ":" + std::to_string(e["level"].get<int>());
            if (name == "ad") name += ":" + e["kind"].get<std::string>();
            story.push_back(name);
        }
        return story;
    }
    nlohmann::json SavedData() const { return SavedGameData(options.dataDir); }
    std::vector<nlohmann::json> Events(const std::string& name) const {
        return ParsedEvents(options.eventsFile, name);
    }

    std::filesystem::path folder;
    app::Options options;
};

// True when `story` holds `steps` in this order, other events between them.
bool InOrder(const std::vector<std::string>& story, const std::vector<std::string>& steps) {
    size_t at = 0;
    for (const std::string& event : story)
        if (at < steps.size() && event == steps[at]) ++at;
    return at == steps.size();
}

}  // namespace

TEST_F(AcceptanceTest, AWonLevelPaysItsCoinsOnceMovesOnAndTheNextRunGoesOnFromThere) {
    Script("", R"({"at": 8.5, "tap": [360, 210]})"
               "\n");  // NEXT LEVEL on the result screen
    ASSERT_EQ(app::RunGame(options), 0);
    std::vector<std::string> story = Story();
    EXPECT_TRUE(InOrder(story, {"level_loaded:1", "screen:home", "screen:in_game", "play_started",
                                "kill", "kill", "level_ended", "screen:result", "result",
                                "screen:cover", "ad:interstitial", "level_loaded:2"}))
        << ::testing::PrintToString(story);
    ASSERT_EQ(Events("level_ended").size(), 1u);
    EXPECT_EQ(Events("level_ended")[0]["completed"], true);
    // The imposter walks over the first crewmate's coins and stands on the second's when the
    // level ends; each coin counts once.
    const int coins = 10;
    EXPECT_EQ(Events("result").at(0)["coins"], coins);
    EXPECT_EQ(Events("loot").size(), size_t(coins)) << "each coin is picked up once";
    EXPECT_EQ(SavedData()["Coin"], coins);
    EXPECT_EQ(SavedData()["Level"], 2);
    std::vector<std::string> analytics = ReadLines(folder / "data" / "analytics.jsonl");
    EXPECT_TRUE(InOrder(analytics, {R"({"event":"level_complete_001"})",
                                    R"({"event":"playtime","params":{"level_001":2}})"}))
        << ::testing::PrintToString(analytics);

    std::filesystem::remove(options.scriptFile);
    options.scriptFile.clear();
    options.seconds = 2;
    ASSERT_EQ(app::RunGame(options), 0);
    EXPECT_TRUE(InOrder(Story(), {"level_loaded:2", "screen:home"}));
    EXPECT_EQ(Events("level_loaded").size(), 1u);
}

TEST_F(AcceptanceTest, TimesFourOnTheResultScreenPaysThreeTimesTheCoinsOnceOnlyForAWatchedAd) {
    struct Case {
        const char* ads;  // the house ads' settings
        int coins;
    };
    const Case cases[] = {{"{}", 40}, {R"({"rewarded": {"failToShow": true}})", 10}};
    for (const Case& c : cases) {
        std::filesystem::remove_all(options.dataDir);
        options.adsFile = (folder / "ads.json").string();
        std::ofstream(options.adsFile) << c.ads;
        Script("", R"({"at": 8.5, "tap": [360, 412]})"
                   "\n");  // ×4, under the level's coins
        options.seconds = 16;
        ASSERT_EQ(app::RunGame(options), 0);
        EXPECT_EQ(Events("result").at(0)["coins"], 10);
        EXPECT_EQ(SavedData()["Coin"], c.coins) << c.ads;
        EXPECT_EQ(Events("reward").size(), c.coins == 40 ? 1u : 0u) << c.ads;
    }
}

TEST_F(AcceptanceTest, KillsVibrateUnlessTheVibrationSwitchIsOff) {
    Script("");
    ASSERT_EQ(app::RunGame(options), 0);
    EXPECT_TRUE(InOrder(Story(), {"kill", "haptic", "kill", "haptic"}));
    std::vector<nlohmann::json> haptics = Events("haptic");
    ASSERT_EQ(haptics.size(), 2u);
    for (const nlohmann::json& h : haptics) EXPECT_EQ(h["kind"], "kill");

    std::filesystem::remove_all(options.dataDir);
    // The vibration switch, left of the sound switch at the top right of the home screen.
    Script(R"({"at": 1.7, "tap": [524, 1204]})"
           "\n");
    ASSERT_EQ(app::RunGame(options), 0);
    EXPECT_EQ(Events("kill").size(), 2u);
    EXPECT_TRUE(Events("haptic").empty());
}

// NO ADS at the bottom right of the home screen, then REMOVE ADS in its pop-up.
TEST_F(AcceptanceTest, RemoveAdsBuysNoAdsFromTheStoreOrSaysWhyNot) {
    for (bool fails : {false, true}) {
        std::filesystem::remove_all(options.dataDir);
        options.billingFile = (folder / "billing.json").string();
        std::ofstream(options.billingFile)
            << R"({"delaySeconds": 0.5, "failReason": "The card was declined", "prices": {"no_ads": 1.99}, "fails": )"
            << (fails ? "true" : "false") << "}";
        std::ofstream(options.scriptFile) << R"({"at": 1.7, "tap": [602, 240]}
{"at": 2.2, "tap": [360, 506]}
)";
        options.seconds = 4;
        ASSERT_EQ(app::RunGame(options), 0);
        std::vector<nlohmann::json> purchases = Events("purchase");
        ASSERT_EQ(purchases.size(), 1u) << fails;
        EXPECT_EQ(purchases[0]["item"], "no_ads");
        EXPECT_EQ(purchases[0]["price"], 1.99);
        EXPECT_EQ(purchases[0]["ok"], !fails);
        platform::Prefs::Open(options.dataDir);
        nlohmann::json stats =
            nlohmann::json::parse(platform::Prefs::GetString(PrefKeys::StatsName, "{}"));
        platform::Prefs::Close();
        EXPECT_EQ(stats.value("NoAds", false), !fails) << "saved when it was bought";
        bool toldWhy = InOrder(Story(), {"screen:no_ads", "purchase", "screen:purchase_failed"});
        EXPECT_EQ(toldWhy, fails);
    }
}

TEST_F(AcceptanceTest, TheSoundSwitchSilencesTheGameAndStaysOffAfterARestart) {
    // The sound switch at the top right of the home screen.
    Script(R"({"at": 1.7, "tap": [644, 1208]})"
           "\n");
    float musicVolume = -1;
    auto listen = [&musicVolume] {
        SoundController* sound = SoundController::Instance();
        if (sound && sound->musicSource && sound->musicSource->isPlaying())
            musicVolume = std::max(musicVolume, sound->musicSource->volume);
    };
    for (int run = 0; run < 2; ++run) {
        musicVolume = -1;
        ASSERT_EQ(app::RunGame(options, listen), 0);
        EXPECT_EQ(Events("kill").size(), 2u) << run;
        EXPECT_TRUE(Events("sound").empty()) << run << ": blows, alarm and win stay silent";
        EXPECT_EQ(musicVolume, 0) << run << ": the music plays unheard";
        Script("");  // the restarted game is left as it is
    }
    EXPECT_FALSE(GlobalController::IsSoundOn);
}

TEST_F(AcceptanceTest, AnItemBoughtForAllTheCoinsIsWornOnceChosenAndAfterARestart) {
    std::filesystem::create_directories(options.dataDir);
    platform::Prefs::Open(options.dataDir);
    // A player's saved game at the green skin's level with exactly its price (its markers say
    // it is neither reset nor migrated).
    platform::Prefs::SetInt(PrefKeys::DataReset, 0);
    platform::Prefs::SetInt(PrefKeys::LevelCapMigration, 0);
    platform::Prefs::SetString(PrefKeys::DataName, R"({"Coin":500,"Level":5})");
    platform::Prefs::Close();
    // Shop; the green skin's price (500); the green skin itself, to wear it; close; play.
    std::ofstream(options.scriptFile) << R"({"at": 1.7, "tap": [118, 240]}
{"at": 2.5, "tap": [580, 792]}
{"at": 3.2, "tap": [580, 900]}
{"at": 3.9, "tap": [648, 1208]}
{"at": 4.5, "tap": [360, 300]}
)";
    options.seconds = 5;
    ASSERT_EQ(app::RunGame(options), 0);
    EXPECT_TRUE(InOrder(Story(), {"screen:home", "screen:shop", "screen:home", "play_started"}))
        << ::testing::PrintToString(Story());
    std::vector<nlohmann::json> purchase = Events("purchase");
    ASSERT_EQ(purchase.size(), 1u);
    EXPECT_EQ(purchase[0]["item"], "skin:1");
    EXPECT_EQ(purchase[0]["ok"], true);
    EXPECT_EQ(Events("equip").back()["item"], "skin:1");
    EXPECT_EQ(SavedData()["Coin"], 0);

    options.scriptFile.clear();
    options.seconds = 2;
    // The imposter's body wears the green skin's material.
    bool wornGreen = false;
    auto look = [&wornGreen] {
        auto* imposter = platform::FindObjectOfType<Imposter>();
        auto* skin = imposter ? imposter->GetComponent<SkinController>() : nullptr;
        AssetController* assets = AssetController::Instance();
        if (!skin || skin->meshRendererMains.empty() || !skin->meshRendererMains[0] || !assets ||
            !assets->SkinItems.contains(1))
            return;
        wornGreen = skin->meshRendererMains[0]->sharedMaterial() ==
                    assets->SkinItems.at(1)->MainMaterial.get();
    };
    ASSERT_EQ(app::RunGame(options, look), 0);
    EXPECT_TRUE(wornGreen);
    EXPECT_EQ(SavedData()["SkinID"], 1);
}
