/*
 * Drives the game's UI template in simulated time and checks what a player would see and which
 * settings and events are stored. A GameUiTest case loads the template with LoadUi, calls the
 * controller or taps the screen, steps frames with Seconds at 60 to the second, then reads objects
 * by path or through the controller's fields. Several tests wait in two parts, one ending before a
 * change and one after it, so they pin when it happens. The sound, haptic and screen-ratio values
 * are static and outlive a test, so the fixture's TearDown, or the scaling test itself, puts them
 * back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/economy/asset_controller.h"
#include "game/economy/data_controller.h"
#include "game/flow/global_controller.h"
#include "game/ui/game_ui_controller.h"
#include "game/ui/ui_button.h"
#include "game_ui_fixture.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/event_log.h"
#include "platform/input/input.h"

using namespace platform;
using game::GameUIController;
using game::GlobalController;

TEST_F(GameUiTest, HomeScreenShowsTheLevelAndBecomesTouchableOnceTheCoverIsGone) {
    GameUIController* ui = LoadUi();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(Find("CoverCanvas/Cover")->activeSelf());
    bool called = false;
    ui->ShowHomeUI(7, [&] { called = true; });
    EXPECT_EQ(Get<Text>("MainCanvas/HomeUI/TxtLevel")->text, "LEVEL 7");
    EXPECT_EQ(Get<Text>("MainCanvas/IngameUI/ProgressPanel/TxtProgress")->text, "LEVEL 7");
    // The callback must come between 0.2 s and 0.45 s: 12 frames here, then 15 more. The touch pad
    // has to stay dead until then, or a tap could start the level under the cover.
    Seconds(0.2f);
    EXPECT_FALSE(called);
    EXPECT_FALSE(ui->touchPad->raycastTarget);
    Seconds(0.25f);
    EXPECT_TRUE(called);
    EXPECT_FALSE(Find("CoverCanvas/Cover")->activeSelf());
    EXPECT_TRUE(ui->touchPad->raycastTarget);
    EXPECT_TRUE(ui->homeUI->blocksRaycasts);
    EXPECT_TRUE(ui->content->blocksRaycasts);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(ui->homeUI->alpha, 1);
    EXPECT_FLOAT_EQ(ui->touchPad->color.a, ui->touchPadAlpha);
    EXPECT_TRUE(ui->lowCover->activeSelf());
}

TEST_F(GameUiTest, InGameHidesTheHomeScreenAndEmptiesTheBar) {
    GameUIController* ui = LoadUi();
    ui->ShowHomeUI(3, nullptr);
    Seconds(1);
    // Fills the bar first, so the empty bar and the unlit star below prove a reset and not just
    // the template's starting state.
    ui->levelFillProgress->SetProgress(0.7f, 2, 0);
    ui->ShowInGameUI(3);
    EXPECT_FALSE(ui->lowCover->activeSelf());
    EXPECT_FLOAT_EQ(ui->levelFillProgress->fill->fillAmount(), 0);
    EXPECT_FALSE(ui->levelFillProgress->starsPass[0]->activeSelf());
    // The canvas is switched off at once and is back on by the time the fade has ended, so both
    // moments are checked.
    EXPECT_FALSE(ui->Canvas->gameObject()->activeSelf());
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(ui->homeUI->alpha, 0);
    EXPECT_FLOAT_EQ(ui->ingameUI->alpha, 1);
    EXPECT_FLOAT_EQ(ui->touchPad->color.a, 0);
    EXPECT_FALSE(ui->homeUI->blocksRaycasts);
    EXPECT_TRUE(ui->ingameUI->blocksRaycasts);
    EXPECT_TRUE(ui->touchPad->raycastTarget);  // tap mode too: a press dismisses the tutorial
    EXPECT_TRUE(ui->Canvas->gameObject()->activeSelf());
}

TEST_F(GameUiTest, TheTapHintShowsNearItsTargetUntilTheTutorialIsFinished) {
    GameUIController* ui = LoadUi();
    ui->ShowTutAt({2, 3, 0});
    ASSERT_TRUE(ui->tapTut->activeSelf());
    // The hint takes the target's x and y but sits at z -5: a target at (2, 3, 0) puts it at (2,
    // 3, -5).
    EXPECT_EQ(ui->tapTut->transform()->position(), Vector3(2, 3, -5));
    EXPECT_FALSE(ui->moveTut->activeSelf());
    ui->HideTut();
    EXPECT_FALSE(ui->tapTut->activeSelf());
    // HideTut also stores that the tutorial is finished, and this flag keeps the next ShowTutAt
    // from showing the tap hint. The flag is unset at the start because SetUp opens a fresh
    // preference store.
    EXPECT_EQ(Prefs::GetInt("TutFinish"), 1);
    ui->ShowTutAt({0, 0, 0});
    EXPECT_FALSE(ui->tapTut->activeSelf());
}

TEST_F(GameUiTest, TheAlarmRunsOutAndCallsBackUnlessHiddenFirst) {
    GameUIController* ui = LoadUi();
    int ended = 0;
    ui->ShowAlarm(1, [&] { ++ended; });
    EXPECT_TRUE(ui->alarm->activeSelf());
    Seconds(0.5f);
    // Half of the one-second alarm has run after 30 frames. The tolerance of 0.02 is a little more
    // than one frame's share, 1/60.
    EXPECT_NEAR(ui->alarmFill->fillAmount(), 0.5f, 0.02f);
    Seconds(0.55f);
    EXPECT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(ui->alarmFill->fillAmount(), 1);
    ui->HideAlarm();  // after it ran out: harmless
    EXPECT_FALSE(ui->alarm->activeSelf());

    ui->ShowAlarm(1, [&] { ++ended; });
    Seconds(0.5f);
    ui->HideAlarm();
    // Waits well past the moment the second alarm would have ended, 0.5 s after it was hidden. The
    // count stays at 1, from the first alarm, so hiding has dropped the callback.
    Seconds(1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(ui->alarm->activeSelf());
}

TEST_F(GameUiTest, TheAlarmCountsDownItsSecondsPulsesTintsTheEdgesDeeperAndMarksItsCaller) {
    GameUIController* ui = LoadUi();
    platform::GameObject* caller = platform::Scenes::Active().CreateObject("Caller");
    caller->transform()->set_position({3, 4, 0});
    ui->ShowAlarm(3, [] {});
    ui->MarkCaller(caller->transform());
    EXPECT_EQ(ui->txtAlarmTime->text, "3");
    EXPECT_TRUE(ui->alarmEdge->gameObject()->activeSelf());
    EXPECT_TRUE(ui->callerMark->activeSelf());
    Seconds(1.25f);
    // The seconds are rounded up: 1.25 s into a 3 s alarm leaves 1.75 s, shown as 2. After 2.75 s
    // the 0.25 s left still reads 1, so the player does not see 0 while time remains.
    EXPECT_EQ(ui->txtAlarmTime->text, "2");
    const float early = ui->alarmEdge->color.a;
    float smallest = 10, largest = 0;
    for (int i = 0; i < 30; ++i) {  // half a second: one full pulse of the bar
        // Steps exactly one frame, since 1/60 * 60 + 0.5 truncates to 1, so the scale is sampled
        // on each frame and the peak of the pulse is not missed.
        Seconds(1.0f / 60);
        float scale = ui->alarm->transform()->localScale().x;
        smallest = std::min(smallest, scale);
        largest = std::max(largest, scale);
    }
    EXPECT_NEAR(smallest, 1, 0.01f);
    EXPECT_GT(largest, 1.04f);
    // Moves the caller after it was marked, to show that the mark tracks the transform and does
    // not keep the position it was given first.
    caller->transform()->set_position({-2, 1, 0});
    Seconds(1.0f);
    EXPECT_EQ(ui->txtAlarmTime->text, "1");
    EXPECT_GT(ui->alarmEdge->color.a, early + 0.1f) << "deeper red as time runs out";
    EXPECT_NEAR(ui->callerMark->transform()->position().x, -2, 1e-4f) << "the mark follows";

    // The mark can go before the alarm does; the red edge stays under the control of HideAlarm.
    ui->ClearCallerMark(caller->transform());  // the caller is struck down
    EXPECT_FALSE(ui->callerMark->activeSelf());
    ui->HideAlarm();
    EXPECT_FALSE(ui->alarmEdge->gameObject()->activeSelf());
}

TEST_F(GameUiTest, TheCoinCounterPopsAndCountsAndALaterPopDoesNotStopAnEarlierCount) {
    GameUIController* ui = LoadUi();
    Transform* counter = ui->txtCoin->transform();
    bool done = false;
    // Counts from 100 to 200 over one second, so the text should read about 150 after the 30
    // frames below. The pop of the counter is much shorter and is back at normal size by then.
    ui->UpdateCoin(100, 200, 1, [&] { done = true; });
    Seconds(0.05f);
    EXPECT_NEAR(counter->localScale().x, 1.5f, 0.05f);
    Seconds(0.45f);
    EXPECT_EQ(counter->localScale(), Vector3::one());
    int halfway = std::stoi(ui->txtCoin->text);
    EXPECT_GT(halfway, 140);
    EXPECT_LT(halfway, 160);
    // Starts a second update while the first is still halfway. Had it stopped the first count,
    // that count's callback would not run and done would stay false 1.1 s after the start.
    ui->UpdateCoin(200, 200, 0.02f, nullptr);  // a pick-up pops the counter again
    Seconds(0.6f);
    EXPECT_TRUE(done);
    EXPECT_EQ(ui->txtCoin->text, "200");
}

TEST_F(GameUiTest, TheCoverFadesInBeforeTheNextLevelAndEachScreenIsReported) {
    std::filesystem::path events = folder / "events.jsonl";
    // The log is opened before the first screen is shown, so that the home screen's event is in
    // it.
    ASSERT_TRUE(platform::EventLog::Open(events.string()));
    GameUIController* ui = LoadUi();
    ui->ShowHomeUI(1, nullptr);
    Seconds(0.5f);
    ui->ShowInGameUI(1);
    Seconds(0.3f);
    bool reloaded = false;
    // Input is cut off as soon as the cover starts to fade in, but the callback waits until the
    // cover is opaque, so the player does not see the level being swapped.
    ui->ShowNewLevelUI([&] { reloaded = true; });
    EXPECT_TRUE(ui->cover->gameObject()->activeSelf());
    EXPECT_FALSE(ui->touchPad->raycastTarget);
    EXPECT_FALSE(ui->content->blocksRaycasts);
    Seconds(0.1f);
    EXPECT_FALSE(reloaded);
    Seconds(0.15f);
    EXPECT_TRUE(reloaded);
    EXPECT_FLOAT_EQ(ui->cover->color.a, 1);
    EXPECT_FLOAT_EQ(ui->ingameUI->alpha, 0);
    // GameUiTest's TearDown does not close the log, so the test does it here, before that TearDown
    // deletes the folder with the file in it.
    platform::EventLog::Close();

    std::ifstream in(events);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        // The log holds one JSON object per line, and other kinds of event may stand between the
        // screens.
        if (j["event"] == "screen") names.push_back(j["name"]);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"home", "in_game", "cover"}));
}

TEST_F(GameUiTest, SoundAndHapticButtonsFlipTheSettingsAndStoreThem) {
    GameUIController* ui = LoadUi();
    // Opposite values, set before the home screen reads them, so that two toggles wired the wrong
    // way round would show.
    GlobalController::IsSoundOn = true;
    GlobalController::IsHapticOn = false;
    ui->ShowHomeUI(1, nullptr);
    EXPECT_TRUE(ui->tgSfx->IsOn());
    EXPECT_FALSE(ui->tgHaptic->IsOn());
    Seconds(1);
    // Through the toggles as a player taps them, bound in the template.
    Canvas::ForceUpdateCanvases();
    Tap(ui->tgSfx->GetComponent<RectTransform>()->GetScreenRect().center());
    EXPECT_FALSE(GlobalController::IsSoundOn);
    EXPECT_FALSE(ui->tgSfx->IsOn());
    // The default of -1 tells a stored 0 from a key that was not written at all.
    EXPECT_EQ(Prefs::GetInt("IsSoundOn", -1), 0);
    Tap(ui->tgHaptic->GetComponent<RectTransform>()->GetScreenRect().center());
    EXPECT_TRUE(GlobalController::IsHapticOn);
    // The haptic setting is stored under a key that differs from the name of its field, so
    // renaming either one must leave the key alone to keep players' settings.
    EXPECT_EQ(Prefs::GetInt("IsVibrationOn", -1), 1);
    ui->OnButtonSound(false);  // the argument is ignored: it flips
    EXPECT_TRUE(GlobalController::IsSoundOn);
    EXPECT_EQ(Prefs::GetInt("IsSoundOn", -1), 1);
}

TEST_F(GameUiTest, TheRatePromptOnlyResetsThePlayCounterOfAnUnratedGame) {
    GameUIController* ui = LoadUi();
    GlobalController::PlayTimes = 6;
    // A rated game leaves the counter at 6; the same call on an unrated game sets it to 0.
    GlobalController::IsRated = true;
    ui->ShowRateUsPopup();
    EXPECT_EQ(GlobalController::PlayTimes, 6);
    GlobalController::IsRated = false;
    ui->ShowRateUsPopup();
    EXPECT_EQ(GlobalController::PlayTimes, 0);
}

TEST(GameUiScaling, NarrowScreensMatchWidthAndWideOnesHeight) {
    struct Case {
        float ratio;
        bool matchWidth;
    };
    // The first two ratios are about 0.46 and 0.45 and match the width; 0.5625 and 0.75 match the
    // height. The switch therefore lies somewhere between 0.46 and 0.5625.
    const Case cases[] = {
        {1080.0f / 2340, true}, {1080.0f / 2400, true}, {0.5625f, false}, {1536.0f / 2048, false}};
    for (const Case& c : cases) {
        GlobalController::ScreenRatio = c.ratio;
        EXPECT_EQ(GameUIController::IsUIMatchWidth(), c.matchWidth) << c.ratio;
    }
    // This test has no fixture whose TearDown would reset the static ratio, so it does so itself.
    GlobalController::ScreenRatio = 0;
}

TEST_F(GameUiTest, HomeShowsTheSavedBalanceAndTheBadgeUntilTheShopShowsTheNewItems) {
    GameObject* persistent = Scenes::Active().CreateObject("DontDestroy");
    // The object stays inactive while its components are added, so both are in place when it is
    // switched on.
    persistent->SetActive(false);
    auto* assets = persistent->AddComponent<game::AssetController>();
    auto* data = persistent->AddComponent<game::DataController>();
    persistent->SetActive(true);
    data->Data.Coin = 345;
    GameUIController* ui = LoadUi();
    ui->ShowHomeUI(1, nullptr);
    Seconds(1.1f);
    EXPECT_EQ(ui->txtCoin->text, "345");
    // The free starting weapon is unlocked and the player has not opened the shop yet.
    EXPECT_TRUE(ui->shopNoti->activeSelf());
    ui->ShowShop();
    EXPECT_FALSE(ui->shopNoti->activeSelf());
    // Opening the shop stores the IDs of the unlocked items as seen. The badge compares against
    // that list, which is why asking again below does not bring it back.
    EXPECT_EQ(data->Data.WeaponIDs, std::vector<int>{0}) << "seen, and saved";
    ui->UpdateShopNoti();  // as the home screen and coin grants ask again
    EXPECT_FALSE(ui->shopNoti->activeSelf());

    // Taken by reference, so the change reaches the catalogue's own item. Raising its current
    // count to its total is what unlocks it.
    game::ShopItemData& skin = *assets->SkinItems.at(1);  // bought with coins
    skin.set_UCCurrent(skin.UCTotal);
    ui->UpdateShopNoti();
    EXPECT_TRUE(ui->shopNoti->activeSelf()) << "something new unlocked";
    ui->ShowShop();
    EXPECT_FALSE(ui->shopNoti->activeSelf());
    EXPECT_EQ(data->Data.SkinIDs, (std::vector<int>{0, skin.ID}));
}

TEST_F(GameUiTest, InJoystickModeTheMoveHintShowsWhateverTheTutorialSaysAndThePadTakesTouches) {
    auto* global = Scenes::Active().CreateObject("Global")->AddComponent<GlobalController>();
    global->IsUsingJoystick = true;
    // A finished tutorial would hide the tap hint, but the move hint of joystick mode ignores the
    // flag.
    Prefs::SetInt("TutFinish", 1);
    GameUIController* ui = LoadUi();
    ui->ShowTutAt({1, 1, 0});
    EXPECT_TRUE(ui->moveTut->activeSelf());
    EXPECT_FALSE(ui->tapTut->activeSelf());
    ui->ShowInGameUI(1);
    Seconds(0.25f);
    EXPECT_TRUE(ui->touchPad->raycastTarget);
    ui->HideTut();
    EXPECT_FALSE(ui->moveTut->activeSelf());
}

TEST_F(GameUiTest, EveryCallTheTemplateBindsReachesAMethod) {
    GameUIController* ui = LoadUi();
    ASSERT_NE(ui, nullptr);
    std::vector<std::string> errors;
    // The listener holds a reference to the local list, so it must be removed before the test
    // returns. A binding that finds no method is expected to show up as an error line, since
    // Invoke's result is not checked.
    Debug::SetListener([&](bool isError, const std::string& line) {
        if (isError) errors.push_back(line);
    });
    std::vector<game::UIButton*> buttons;
    root->GetComponentsInChildren(buttons, true);
    int calls = 0;
    for (game::UIButton* b : buttons) {
        calls += static_cast<int>(b->onPress.calls.size());
        b->onPress.Invoke();
    }
    std::vector<game::UIToggleSpriteSwap*> toggles;
    root->GetComponentsInChildren(toggles, true);
    for (game::UIToggleSpriteSwap* t : toggles) {
        calls += static_cast<int>(t->OnValueChange.calls.size());
        t->OnValueChange.Invoke(true);
    }
    Debug::SetListener(nullptr);
    // Guards against an empty pass: with no bindings in the template, the loops would do nothing
    // and report no error.
    EXPECT_GE(calls, 6);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Android's back button (Escape here) closes an open pop-up and does nothing during play.
TEST_F(GameUiTest, TheBackButtonClosesTheOpenPopUpAndIsOtherwiseIgnored) {
    ASSERT_TRUE(LoadUi());
    auto* noAds = Get<game::PopUp>("MainCanvas/no_ads");
    ASSERT_TRUE(noAds);
    auto back = [] {
        Input::InjectKeyDown(KeyCode::Escape);
        Input::InjectKeyUp(KeyCode::Escape);
        Seconds(0.2f);
    };
    // With no pop-up open the key must neither open one nor ask the engine to quit.
    back();
    EXPECT_FALSE(noAds->bg->gameObject()->activeSelf());
    EXPECT_FALSE(Engine::quitRequested());

    noAds->Show();
    Seconds(0.2f);
    // Makes sure the pop-up is really open, or the checks after the key press would pass without
    // it having closed anything.
    ASSERT_TRUE(noAds->content->blocksRaycasts);
    back();
    EXPECT_FALSE(noAds->content->blocksRaycasts);
    EXPECT_FALSE(noAds->bg->gameObject()->activeSelf());
    back();
    EXPECT_FALSE(Engine::quitRequested());
}

namespace {

using HintTest = EconomyUiTest;

TEST_F(HintTest, EachHintShowsOnceSavedAsSeenAndTheHomeScreenAnnouncesTheFirstNewMechanic) {
    ui->ShowHint("kill_caller", "Kill the caller to stop the alarm");
    Seconds(0.5f);
    EXPECT_EQ(ui->txtHint->text, "Kill the caller to stop the alarm");
    EXPECT_NEAR(ui->hint->alpha, 1, 1e-4f);
    Seconds(3);
    EXPECT_NEAR(ui->hint->alpha, 0, 1e-4f) << "it fades after a few seconds";
    // The same id again: the stored flag suppresses the hint, although its text is passed once
    // more.
    ui->ShowHint("kill_caller", "Kill the caller to stop the alarm");
    Seconds(0.5f);
    EXPECT_NEAR(ui->hint->alpha, 0, 1e-4f) << "seen once is enough";
    EXPECT_EQ(platform::Prefs::GetInt("Hint.kill_caller"), 1);

    const std::vector<std::pair<std::string, std::string>> stage = {
        {"new_saws", "NEW: SAWS"}, {"new_switches", "NEW: SWITCHES"}};
    // Shows the first entry not yet seen and marks it, so the order of the list decides: saws,
    // then switches, then nothing.
    ui->ShowNewMechanic(stage);
    EXPECT_TRUE(ui->newMechanic->activeSelf());
    EXPECT_EQ(ui->txtNewMechanic->text, "NEW: SAWS");
    ui->ShowNewMechanic(stage);  // the stage again: the next new one
    EXPECT_EQ(ui->txtNewMechanic->text, "NEW: SWITCHES");
    ui->ShowNewMechanic(stage);
    EXPECT_FALSE(ui->newMechanic->activeSelf()) << "nothing new left";

    std::vector<std::string> names;
    for (const nlohmann::json& e : Events("hint")) names.push_back(e["name"]);
    // Five requests leave three events: the repeated hint and the last, empty announcement log
    // nothing. Both kinds of hint share one event name.
    EXPECT_EQ(names, (std::vector<std::string>{"kill_caller", "new_saws", "new_switches"}));
}

}  // namespace
