/*
 * Loads the game's UI at several screen sizes, drives it from screen to screen and checks the
 * screen rectangles of its controls. The parameterised suite runs each scenario once per entry of
 * kSizes and passes named rectangles to ExpectApart, while the notch suite uses one tall screen
 * with covered edges and collects offenders through Covered. Both follow the same order: set
 * GlobalController::ScreenRatio, load the UI, show a screen, let time run, update the canvases,
 * then measure. ScreenRatio, the safe insets and the screenshot folder are static state that
 * outlives a single test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/flow/global_controller.h"
#include "game/ui/pop_up.h"
#include "game/ui/shop.h"
#include "game/ui/ui_base_interactive.h"
#include "game_ui_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/display.h"
#include "platform/render/graphics.h"
#include "platform/render/screen.h"
#include "platform/scene/resources.h"
#include "platform/services/services_types.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/ui_renderer.h"

using namespace platform;
using game::GameUIController;
using game::GlobalController;

namespace {

struct ScreenSize {
    int width, height;
    float match;  // what the scalers are set to
};

// Portrait phones from 9:16 (exactly the stage's shape, so matched by height, which is the same
// scale there) to 9:20, and a 3:4 tablet.
const ScreenSize kSizes[] = {{720, 1280, 1}, {1080, 2400, 0}, {1536, 2048, 1}};

// Every main control of a screen lies on the screen and clear of every other one.
void ExpectApart(const std::vector<std::pair<std::string, RectTransform*>>& controls,
                 const ScreenSize& size) {
    Rect screen(0, 0, static_cast<float>(size.width), static_cast<float>(size.height));
    for (size_t i = 0; i < controls.size(); ++i) {
        Rect a = controls[i].second->GetScreenRect();
        // Touching the screen's edge is allowed: on a 720 wide screen a control may end at exactly
        // x 720.
        EXPECT_TRUE(a.xMin() >= 0 && a.yMin() >= 0 && a.xMax() <= screen.xMax() &&
                    a.yMax() <= screen.yMax())
            << controls[i].first << " leaves the " << size.width << "x" << size.height << " screen";
        // Starting at i + 1 compares each pair once and never a control with itself.
        for (size_t j = i + 1; j < controls.size(); ++j) {
            Rect b = controls[j].second->GetScreenRect();
            // The comparisons are strict, so neighbours that share an edge pass: one ending at x
            // 200 and another starting at x 200 do not overlap, while a start at 199 does if their
            // heights meet too.
            bool overlap = a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() &&
                           b.yMin() < a.yMax();
            EXPECT_FALSE(overlap) << controls[i].first << " overlaps " << controls[j].first
                                  << " at " << size.width << "x" << size.height;
        }
    }
}

}  // namespace

// Runs every TEST_P once per screen size and can save a picture of each screen it reaches.
// Pictures are optional: the layout checks do not depend on a display being open.
class ScreenLayoutTest : public GameUiTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    static void SetUpTestSuite() {
        // This static function hides the base's one of the same name, so the base's setup runs
        // only because it is called here.
        GameUiTest::SetUpTestSuite();
        // Screenshots for a person to look at, when a folder is named and GL is there.
        if (const char* dir = std::getenv("SS_UI_SHOTS")) {
            // The folder is remembered even if the display then fails to open, which is why Shot
            // tests both conditions.
            shots = dir;
            DisplayOptions o;
            o.offscreen = true;
            if (Display::Open(o)) {
                Graphics::Install(false);
                UiRenderer::Install();
            }
        }
    }
    static void TearDownTestSuite() {
        if (Display::isOpen()) Display::Close();
    }
    void Shot(const std::string& screen) {
        if (shots.empty() || !Display::isOpen()) return;
        const ScreenSize& s = GetParam();
        // Screen and size both go into the name, so runs at different sizes do not overwrite each
        // other: "home" at 1080 by 2400 becomes home_1080x2400.png.
        std::string file = shots + "/" + screen + "_" + std::to_string(s.width) + "x" +
                           std::to_string(s.height) + ".png";
        EXPECT_TRUE(Graphics::CaptureFrame(file)) << file;
    }
    RectTransform* R(const std::string& path) { return Get<RectTransform>(path); }
    // Static because SetUpTestSuite fills it before any test object exists; empty means no
    // pictures are wanted.
    static inline std::string shots;
};

TEST_P(ScreenLayoutTest, ScalersMatchTheScreenAndNoMainControlsOverlap) {
    const ScreenSize& size = GetParam();
    // The casts keep the fraction, since 720 / 1280 in integers would be 0. The three sizes give
    // 0.5625, 0.45 and 0.75, and of these only 0.45 expects the scalers to match by width (0).
    GlobalController::ScreenRatio =
        static_cast<float>(size.width) / static_cast<float>(size.height);
    GameUIController* ui = LoadUi(size.width, size.height);
    ASSERT_NE(ui, nullptr);
    if (!shots.empty()) {  // a plain backdrop for the pictures
        auto* camera = Scenes::Active().CreateObject("Main Camera")->AddComponent<Camera>();
        camera->backgroundColor = {0.35f, 0.38f, 0.45f, 1};
    }
    // Checked before the loop, because a loop over an empty list would pass without testing a
    // scaler.
    ASSERT_EQ(ui->canvasScalers.size(), 5u);  // indicators, main, coins, shop, cover
    for (auto& scaler : ui->canvasScalers) EXPECT_EQ(scaler->matchWidthOrHeight, size.match);

    ui->ShowHomeUI(12, nullptr);
    ui->UpdateCoin(0, 1250, 0.02f, nullptr);
    Seconds(1);
    // Brings the layout up to date before rectangles are read; the same call comes before each
    // later measurement.
    Canvas::ForceUpdateCanvases();
    const std::string home = "MainCanvas/HomeUI/";
    // The labels are children of their buttons yet are listed as entries of their own, so each
    // must lie outside its button's rectangle, not on it.
    ExpectApart({{"coins", R("CoinCanvas/CoinField")},
                 {"sound", R(home + "TgSfx")},
                 {"haptic", R(home + "TgHaptic")},
                 {"level", R(home + "TxtLevel")},
                 {"mission", R(home + "TxtMission")},
                 {"tap to play", R(home + "TapToPlay")},
                 {"shop", R(home + "BtnShop")},
                 {"shop label", R(home + "BtnShop/Label")},
                 {"no ads", R(home + "BtnNoAds")},
                 {"no ads label", R(home + "BtnNoAds/Label")}},
                size);
    Shot("home");

    ui->ShowInGameUI(12);
    ui->ShowAlarm(3, [] {});
    // Switched on by hand so that the hint is on the screen together with the alarm and the
    // progress panel when they are compared.
    Find("MainCanvas/IngameUI/MoveTut")->SetActive(true);
    Seconds(0.5f);
    ui->UpdateLevelProgress(2, 3);
    Seconds(1);
    Canvas::ForceUpdateCanvases();
    const std::string game = "MainCanvas/IngameUI/";
    ExpectApart({{"coins", R("CoinCanvas/CoinField")},
                 {"progress", R(game + "ProgressPanel")},
                 {"alarm", R(game + "Alarm")},
                 {"move hint", R(game + "MoveTut")}},
                size);
    Shot("in_game");

    Find("MainCanvas/no_ads")->GetComponent<game::PopUp>()->Show();
    Seconds(0.5f);
    Canvas::ForceUpdateCanvases();
    const std::string noAds = "MainCanvas/no_ads/Panel/";
    // Only the panel's own controls are compared with each other; the controls of the screen
    // behind it may lie under the panel.
    ExpectApart({{"icon", R(noAds + "Icon")},
                 {"title", R(noAds + "TxtTitle")},
                 {"message", R(noAds + "TxtContent")},
                 {"remove ads", R(noAds + "BtnYes")},
                 {"later", R(noAds + "BtnLater")}},
                size);
    Shot("no_ads");
}

TEST_P(ScreenLayoutTest, ResultScreensAndTheShopFitEveryScreen) {
    const ScreenSize& size = GetParam();
    game::DataController* data = StartEconomy();
    GlobalController::ScreenRatio =
        static_cast<float>(size.width) / static_cast<float>(size.height);
    game::GameUIController* ui = LoadUi(size.width, size.height);
    ASSERT_NE(ui, nullptr);
    if (!shots.empty()) {
        auto* camera = Scenes::Active().CreateObject("Main Camera")->AddComponent<Camera>();
        camera->backgroundColor = {0.35f, 0.38f, 0.45f, 1};
    }
    const std::string result = "MainCanvas/ResultCanvas/";
    // Plays one level through to its result screen. The saved level is one ahead of the level
    // shown: savedLevel 2 shows level 1 at home, in play and in the result. LastUnlockItemByLevel
    // goes back to -1 on each call so that an earlier result does not influence the next, and an
    // item is handed over only for a completed level.
    auto showResult = [&](int savedLevel, int coins, bool completed) {
        data->Data.Level = savedLevel;
        data->Data.LastUnlockItemByLevel = -1;
        ui->ShowHomeUI(savedLevel - 1, nullptr);
        Seconds(0.7f);
        ui->ShowInGameUI(savedLevel - 1);
        Seconds(0.5f);
        ui->ShowLevelComplete(savedLevel - 1, coins, 3, completed,
                              completed ? Assets().ListItemsToUnlock.front() : nullptr);
        Seconds(4);
        Canvas::ForceUpdateCanvases();
    };

    data->Data.Coin = 1250;
    showResult(2, 25, true);  // half way to the first item
    ExpectApart({{"coins", R("CoinCanvas/CoinField")},
                 {"banner", R(result + "ResultBanner")},
                 {"item card", R(result + "UnlockItemCard")},  // round the item's picture
                 {"progress", R(result + "UnlockItemBg/TxtUnlockProgress")},
                 {"x4", R(result + "LootField/BtnClaimX4")},
                 {"next", R(result + "BtnCoinLoseIt")}},
                size);
    Shot("result");

    showResult(3, 25, true);  // the item is reached
    ExpectApart({{"banner", R(result + "ResultBanner")},
                 {"item card", R(result + "UnlockItemCard")},  // round the item's picture
                 {"caption", R(result + "UnlockItemBg/NewItemUnlock")},
                 {"claim", R(result + "ItemUnlockField/BtnClaimItem")},
                 {"no thanks", R(result + "ItemUnlockField/BtnItemLoseIt")}},
                size);
    Shot("result_unlocked");

    // The failed result gets a freshly loaded UI instead of one that has already shown two wins.
    // The old root is switched off and destroyed, and a frame runs before the next load.
    // showResult captures ui by reference, so after the assignment below it drives the new
    // controller; a copy would still point to the old one.
    root->transform()->gameObject()->SetActive(false);
    Destroy(root);
    Frame();
    ui = LoadUi(size.width, size.height);
    showResult(4, 0, false);
    ExpectApart({{"banner", R(result + "ResultBanner")},
                 {"replay", R(result + "BtnEndGameReplay")},
                 {"skip", R(result + "BtnSkip")}},
                size);
    Shot("result_failed");

    ui->ShowShop();
    Seconds(1);
    Canvas::ForceUpdateCanvases();
    const std::string shop = "ShopCanvas/Shop/";
    // Kept in a variable because the grid's cells, which have no fixed paths here, are appended
    // below.
    std::vector<std::pair<std::string, RectTransform*>> controls = {
        {"coins", R("CoinCanvas/CoinField")},
        {"title", R(shop + "TxtTitle")},
        {"close", R(shop + "BtnClose")},
        {"skins", R(shop + "TabSkins")},
        {"weapons", R(shop + "TabWeapons")}};
    Transform* grid = root->transform()->Find(shop + "PageSkins/Grid");
    // The loop reads children 0 to 2, so fewer than three must stop the test here.
    ASSERT_GE(grid->childCount(), 3);
    for (int i = 0; i < 3; ++i)
        controls.emplace_back("cell " + std::to_string(i),
                              grid->GetChild(i)->gameObject()->GetComponent<RectTransform>());
    ExpectApart(controls, size);
    Shot("shop");
    // The weapons page is only switched to and pictured; its rectangles are not compared.
    ui->shop->OnTabSelect(1);
    Seconds(1);
    Shot("shop_weapons");
}

// The generator names each run by its size, such as 1080x2400. Names within a suite must be
// unique, so two entries of kSizes with equal width and height would clash even if their match
// differed.
INSTANTIATE_TEST_SUITE_P(PhonesAndTablet, ScreenLayoutTest, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// A notched phone: 130 pixels covered at the top, 70 at the bottom. Every control and every
// text of every screen (home, play, results, the shop, pop-ups, the house ad) stays in the part
// of the screen that nothing covers.
class SafeAreaTest : public GameUiTest {
protected:
    static void SetUpTestSuite() {
        GameUiTest::SetUpTestSuite();
        RegisterServicesTypes();  // the house ad's screen
    }
    void TearDown() override {
        // The insets are global, so they are cleared here or later tests would lay out for a
        // notch.
        Screen::SetSafeInsets(0, 0, 0, 0);
        GameUiTest::TearDown();
    }
    // Every active control or text below `top` that reaches into a covered edge.
    static std::vector<std::string> Covered(GameObject* top) {
        Canvas::ForceUpdateCanvases();
        Rect safe = Screen::safeArea();
        std::vector<std::string> out;
        for (RectTransform* rect : top->GetComponentsInChildren<RectTransform>()) {
            GameObject* go = rect->gameObject();
            // Plain containers and pictures are ignored, so backgrounds may still fill the covered
            // edges.
            bool control = go->GetComponent<game::UIBaseInteractive>() || go->GetComponent<Text>();
            // activeInHierarchy also leaves out a control that is active itself but sits under a
            // hidden parent.
            if (!control || !go->activeInHierarchy()) continue;
            Rect r = rect->GetScreenRect();
            if (r.xMin() < safe.xMin() || r.yMin() < safe.yMin() || r.xMax() > safe.xMax() ||
                r.yMax() > safe.yMax())
                out.push_back(go->name);
        }
        return out;
    }
};

TEST_F(SafeAreaTest, NoControlReachesUnderTheNotchOrTheBars) {
    game::DataController* data = StartEconomy();
    GlobalController::ScreenRatio = 1080.0f / 2400;
    // Set before the UI loads. Of the 2400 pixels of height, 130 + 70 are covered, which leaves
    // 2200 for controls.
    ASSERT_TRUE(Screen::SetSafeInsets(0, 130, 0, 70));
    GameUIController* ui = LoadUi(1080, 2400);
    ASSERT_NE(ui, nullptr);
    const std::vector<std::string> none;

    data->Data.Level = 3;  // the first item of the track is reached
    ui->ShowHomeUI(2, nullptr);
    Seconds(1);
    EXPECT_EQ(Covered(root), none) << "home";
    ui->ShowInGameUI(2);
    ui->ShowAlarm(3, [] {});
    Seconds(0.5f);
    EXPECT_EQ(Covered(root), none) << "play";
    ui->ShowLevelComplete(2, 25, 3, true, Assets().ListItemsToUnlock.front());
    Seconds(4);
    EXPECT_EQ(Covered(root), none) << "result";
    ui->ShowShop();
    Seconds(1);
    EXPECT_EQ(Covered(root), none) << "shop";
    // Covered walks the whole root, so whatever is still active beneath the pop-up is checked
    // again. Each pop-up is hidden before the next one is shown.
    for (const char* popUp : {"no_ads", "purchase_failed"}) {
        auto* p = Find(std::string("MainCanvas/") + popUp)->GetComponent<game::PopUp>();
        p->Show();
        Seconds(0.5f);
        EXPECT_EQ(Covered(root), none) << popUp;
        p->Hide();
    }

    GameObject* ad = Instantiate(Resources::Load<GameObject>("UI/HouseAd"));
    Seconds(6);  // the countdown has run out: the close control shows
    // Covered skips inactive objects, so without this check a close control that is still hidden
    // would pass unmeasured.
    ASSERT_TRUE(ad->transform()->Find("Close")->gameObject()->activeSelf());
    // The ad is instantiated apart from the UI's root, so it is searched from its own top object.
    EXPECT_EQ(Covered(ad), none) << "house ad";
}
