/*
 * Checks the game-wide controller and the stage camera's fit to the screen through the state they
 * leave behind: paid rewards, opened links, stored preferences, screen size and camera values.
 * Each controller is added to an inactive object, given its fields and then activated, because
 * activation is when it reads them. Links go to a recording opener instead of the system, and
 * teardown undoes that hook and the screen size before the base fixture resets the engine.
 */
#include "flow_fixture.h"
#include "game/economy/pref_keys.h"
#include "game/flow/constants.h"
#include "game/flow/screen_controller.h"
#include "game/flow/screen_scaler.h"
#include "platform/core/application.h"
#include "platform/render/screen.h"

using namespace game;

namespace {

class GlobalTest : public StageFlowTest {
protected:
    void SetUp() override {
        StageFlowTest::SetUp();
        // The opener captures this fixture, so TearDown clears it before the object dies.
        platform::Application::urlOpener = [this](const std::string& url) {
            opened.push_back(url);
        };
    }
    void TearDown() override {
        platform::Application::urlOpener = nullptr;
        platform::Screen::SetResolution(720, 1280, false);
        StageFlowTest::TearDown();
    }
    GlobalController* Make(bool forTesting, platform::Vector2 resolution = {0, 0}) {
        platform::GameObject* go = platform::Scenes::Active().CreateObject("Global");
        go->SetActive(false);
        auto* global = go->AddComponent<GlobalController>();
        global->ForTesting = forTesting;
        global->fixedScreenResolution = resolution;
        go->SetActive(true);
        return global;
    }
    std::vector<std::string> opened;
};

}  // namespace

TEST_F(GlobalTest, RewardsComeAtOnceInTestModeAndNotWithoutAnAdvertisement) {
    int paid = 0;
    SuccessEvent reward;
    reward.AddListener([&] { ++paid; });
    Make(false)->ShowRewardedVideo(reward);
    EXPECT_EQ(paid, 0);  // no advertisement was watched
    Make(true)->ShowRewardedVideo(reward);
    EXPECT_EQ(paid, 1);
    // A purchase does not pay in the same call even though the current controller is in test mode,
    // so the count stays 1.
    GlobalController::Instance()->PurchaseNoAds(reward);  // the store answers later, if at all
    EXPECT_EQ(paid, 1);
}

TEST_F(GlobalTest, LinksAndMissionsReportAndOpenWhatTheySay) {
    GlobalController* global = Make(false);
    std::vector<int> missions;
    MissionSuccessEvent mission;
    mission.AddListener([&](int m) { missions.push_back(m); });
    global->LikePageInstagram(&mission);
    global->FollowTwitter(&mission);
    global->SubscribeYoutube(&mission);
    global->LikePageFacebook(&mission);
    // A null event is allowed: the page still opens, and no fifth mission number is reported.
    global->LikePageFacebook(nullptr);
    EXPECT_EQ(missions, (std::vector<int>{0, 1, 2, 3}));
    global->RateGame();
    global->MoreGames();
    EXPECT_TRUE(GlobalController::IsRated);
    EXPECT_EQ(platform::Prefs::GetInt(PrefKeys::RateGame), 1);
    // Five mission calls leave only two page links; the other two entries come from RateGame and
    // MoreGames.
    EXPECT_EQ(opened,
              (std::vector<std::string>{Constants::FacebookPageURL, Constants::FacebookPageURL,
                                        Constants::AppURL, Constants::StoreURL}));
    // IsRated is static and would outlive this test's controller.
    GlobalController::IsRated = false;
}

TEST_F(GlobalTest, TheResolutionIsForcedOnlyWhenBothSidesAreGiven) {
    Make(false, {720, 0});
    EXPECT_EQ(platform::Screen::width(), 720);
    EXPECT_EQ(platform::Screen::height(), 1280);
    EXPECT_FLOAT_EQ(GlobalController::ScreenRatio, 720.0f / 1280.0f);
    // The fraction is cut, not rounded: 1080.7 gives a width of 1080.
    Make(false, {1080.7f, 2340});
    EXPECT_EQ(platform::Screen::width(), 1080);
    EXPECT_EQ(platform::Screen::height(), 2340);
    // A side from a damaged file that no surface can have (its int conversion was undefined).
    for (platform::Vector2 bad : {platform::Vector2{1e30f, 2340}, platform::Vector2{NAN, NAN}}) {
        // A refused size changes nothing, so the 1080 by 2340 set just before must remain.
        Make(false, bad);
        EXPECT_EQ(platform::Screen::width(), 1080);
        EXPECT_EQ(platform::Screen::height(), 2340);
    }
}

TEST_F(GlobalTest, TheStageCameraFitsTallScreens) {
    EXPECT_EQ(ScalerFieldOfView(1080.0f / 1920.0f), 35);
    EXPECT_EQ(ScalerFieldOfView(1080.0f / 2340.0f), 45);
    platform::Screen::SetResolution(1080, 2340, false);
    platform::GameObject* cam = platform::Scenes::Active().CreateObject("StageCamera");
    auto* camera = cam->AddComponent<platform::Camera>();
    camera->orthographicSize = 10;
    platform::GameObject* go = platform::Scenes::Active().CreateObject("Screen");
    go->SetActive(false);
    go->AddComponent<ScreenController>()->StageCamera = camera;
    go->SetActive(true);
    EXPECT_NEAR(camera->orthographicSize, 38.52f, 0.01f);
    // The camera rises by as much as its half height grows, 38.52 - 10 = 28.52, so the bottom edge
    // of the view stays at -10.
    EXPECT_NEAR(cam->transform()->position().y, 28.52f, 0.01f);
    // The full height is twice the orthographic size: 2 × 38.52 = 77.04.
    EXPECT_NEAR(ScreenController::ScreenSize.y, 77.04f, 0.02f);
}
