/*
 * Tests the pop-ups on parts built by hand, and the pause screen on the full game UI. Make wires a
 * pop-up of a chosen type to its dimmer, panel and opening button, and the tests then call it
 * directly and step frames to follow its fades. The pop-ups share one record of which are open,
 * through which the back button finds the latest. The pause tests add a stage flow, because
 * pausing depends on the flow's state as well as on the UI. Time scale is global, so whatever
 * stops it has to set it back to 1.
 */
#include <gtest/gtest.h>

#include "game/flow/stage_controller_3d.h"
#include "game/ui/game_over_ui.h"
#include "game/ui/pause_ui.h"
#include "game/ui/pop_up.h"
#include "game/ui/ui_button.h"
#include "game_ui_fixture.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/canvas_group.h"

using namespace platform;
using game::GameOverUI;
using game::PopUp;
using game::UIButton;

namespace {

// A pop-up as a scene lays it out: a dimmer, a panel group with a message, and the button that
// opened it.
template <class P>
struct PopUpParts {
    // P must offer the members that Make fills in: bg, content, txtContent and callButton. These
    // pointers only refer to components in the scene; the struct does not own them.
    P* popUp;
    Image* bg;
    CanvasGroup* panel;
    UIButton* opener;
};

}  // namespace

class PopUpTest : public GameUiTest {
protected:
    // Builds the parts on a canvas of their own, so a test can call this twice for two independent
    // pop-ups. The panel is made after the dimmer under the same holder, and both start in the
    // closed state.
    template <class P>
    PopUpParts<P> Make() {
        Canvas* canvas = MakeCanvas();
        PopUpParts<P> parts{};
        parts.opener = MakeImage(canvas, "Opener", {0, -500}, {100, 100})
                           ->gameObject()
                           ->template AddComponent<UIButton>();
        RectTransform* holder = MakeRect(canvas, "pause", {}, {720, 1280});
        parts.bg = MakeImage(holder, "Bg", {}, {720, 1280});
        // Dimmer off and panel transparent is also how Hide leaves a pop-up once its fade has
        // ended.
        parts.bg->gameObject()->SetActive(false);
        RectTransform* panel = MakeRect(holder, "Panel", {}, {500, 500});
        parts.panel = panel->gameObject()->AddComponent<CanvasGroup>();
        parts.panel->alpha = 0;
        auto* message = panel->gameObject()->AddComponent<Text>();
        parts.popUp = holder->gameObject()->template AddComponent<P>();
        parts.popUp->bg = parts.bg;
        parts.popUp->content = parts.panel;
        parts.popUp->txtContent = message;
        parts.popUp->callButton = parts.opener;
        return parts;
    }
};

TEST_F(PopUpTest, ShowPopsThePanelInOverADimmerAndHideFadesItOutInUnscaledTime) {
    auto p = Make<PopUp>();
    int shown = 0;
    p.popUp->onShown.AddListener([&] { ++shown; });
    Time::set_timeScale(0);  // the game may be paused behind it

    p.popUp->Show();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(p.bg->gameObject()->activeSelf());
    EXPECT_EQ(p.bg->color, Color(0, 0, 0, 0.8f));
    EXPECT_TRUE(p.panel->blocksRaycasts);
    EXPECT_FALSE(p.opener->enabled());
    // The panel starts at 1/1.1, about 0.909 of its size, and grows to 1 within the 9 frames
    // below. It can do so at time scale 0 only because the animation runs on unscaled time.
    EXPECT_NEAR(p.panel->transform()->localScale().x, 1 / 1.1f, 1e-5f);
    Seconds(0.15f);
    EXPECT_NEAR(p.panel->transform()->localScale().x, 1, 1e-5f);
    EXPECT_FLOAT_EQ(p.panel->alpha, 1);

    p.popUp->Hide();
    // Hide clears the dimmer's colour and stops the panel's input at once, but the dimmer object
    // stays active until the panel has faded.
    EXPECT_EQ(p.bg->color, Color::clear());
    EXPECT_FALSE(p.panel->blocksRaycasts);
    EXPECT_TRUE(p.bg->gameObject()->activeSelf());  // until the fade ends
    Seconds(0.15f);
    EXPECT_FALSE(p.bg->gameObject()->activeSelf());
    EXPECT_TRUE(p.opener->enabled());
    EXPECT_FLOAT_EQ(p.panel->alpha, 0);
    // Back at the small scale, ready for the next Show to grow from.
    EXPECT_NEAR(p.panel->transform()->localScale().x, 1 / 1.1f, 1e-5f);
    Time::set_timeScale(1);
}

TEST_F(PopUpTest, AConfirmRunsOncePerStoredCallbackAndTheMessageIsSet) {
    auto p = Make<PopUp>();
    int confirmed = 0;
    p.popUp->OnCallback();  // nothing stored: nothing happens
    p.popUp->SetCallback([&] { ++confirmed; });
    p.popUp->OnCallback();
    // The first confirm used up the stored callback, so this one finds nothing and a double tap
    // cannot confirm twice.
    p.popUp->OnCallback();
    EXPECT_EQ(confirmed, 1);
    p.popUp->SetContent("Sure?");
    EXPECT_EQ(p.popUp->txtContent->text, "Sure?");
}

TEST_F(PopUpTest, GameOverCountsItsScoreUpOverASecondWhenShown) {
    auto p = Make<GameOverUI>();
    p.popUp->txtScore =
        MakeRect(p.panel, "Score", {}, {200, 80})->gameObject()->AddComponent<Text>();
    // SetUp only hands over the score; the count starts in OnShown, called directly here instead
    // of through Show.
    p.popUp->SetUp(120);
    p.popUp->OnShown();
    Seconds(0.5f);
    int half = std::stoi(p.popUp->txtScore->text);
    // Halfway through the second the count should be near 60 of 120; the wide range leaves room
    // for a frame's difference.
    EXPECT_GT(half, 40);
    EXPECT_LT(half, 80);
    Seconds(0.55f);
    EXPECT_EQ(p.popUp->txtScore->text, "120");
}

TEST_F(PopUpTest, TheBackButtonClosesThePopUpsUpLatestFirst) {
    auto first = Make<PopUp>();
    auto second = Make<PopUp>();
    EXPECT_FALSE(PopUp::CloseLatest());
    first.popUp->Show();
    second.popUp->Show();
    // Moves the first pop-up to the top instead of listing it twice. The order is then second,
    // first: one call closes the first, and once the second has hidden itself nothing is left, so
    // the last call returns false.
    first.popUp->Show();  // shown again: on top once more
    EXPECT_TRUE(PopUp::CloseLatest());
    EXPECT_FALSE(first.panel->blocksRaycasts);
    EXPECT_TRUE(second.panel->blocksRaycasts);
    second.popUp->Hide();  // closed by its own button: the back button skips it
    EXPECT_FALSE(PopUp::CloseLatest());
}

namespace {

// A level in play, as far as the UI can tell: a stage flow past its home screen.
class PauseTest : public EconomyUiTest {
protected:
    // The start scene's name is Splash only while the flow is being added, and Game3D by the time
    // a test body runs.
    void SetUp() override {
        EconomyUiTest::SetUp();
        game::GlobalController::StartSceneName = "Splash";
        flow = platform::Scenes::Active()
                   .CreateObject("Flow")
                   ->AddComponent<game::StageController3D>();
        game::GlobalController::StartSceneName = "Game3D";
    }
    void TearDown() override {
        // A test that stops at a failed assertion while paused would otherwise leave time standing
        // still for the tests after it.
        platform::Time::set_timeScale(1);
        EconomyUiTest::TearDown();
    }
    // Presses and releases the key, then gives the panel 12 frames, longer than its fade takes.
    static void Back() {
        platform::Input::InjectKeyDown(platform::KeyCode::Escape);
        platform::Input::InjectKeyUp(platform::KeyCode::Escape);
        Seconds(0.2f);
    }
    platform::Vector2 Middle(const std::string& path) const {
        platform::Rect r = Find(path)->GetComponent<platform::RectTransform>()->GetScreenRect();
        return r.center();
    }
    game::StageController3D* flow = nullptr;
};

TEST_F(PauseTest, InPlayTheButtonOrTheBackKeyStopsTimeUntilResumedAndNothingPausesOutsidePlay) {
    auto* pause = Get<game::PauseUI>("MainCanvas/pause");
    ASSERT_TRUE(pause);
    ui->ShowHomeUI(1, nullptr);
    Seconds(0.7f);
    Back();  // on the home screen: nothing to pause
    EXPECT_FALSE(pause->content->blocksRaycasts);
    EXPECT_EQ(platform::Time::timeScale(), 1);

    ui->ShowInGameUI(1);
    // Set by hand, since the UI is told to show the level without going through the flow.
    flow->CurrentStage = game::StageScreen::InGame;
    Seconds(0.3f);
    // Three seconds is long enough that the alarm is still running after the resume, where its
    // fill is compared again.
    ui->ShowAlarm(3, [] {});
    Seconds(0.5f);
    Tap(Middle("MainCanvas/IngameUI/BtnPause"));
    Seconds(0.2f);
    ASSERT_TRUE(pause->content->blocksRaycasts);
    EXPECT_EQ(platform::Time::timeScale(), 0);
    EXPECT_EQ(Events("screen").back()["name"], "pause");
    // Read once the pause has taken hold. The later comparison is exact, because an alarm on
    // scaled time must not move at all.
    const float fill = ui->alarmFill->fillAmount();
    Seconds(1);
    EXPECT_EQ(ui->alarmFill->fillAmount(), fill) << "the alarm waits while paused";

    Tap(Middle("MainCanvas/pause/Panel/BtnResume"));
    Seconds(0.2f);
    EXPECT_FALSE(pause->content->blocksRaycasts);
    EXPECT_EQ(platform::Time::timeScale(), 1);
    // Resuming reports the level's screen again, so the event stream does not stay on the pause.
    EXPECT_EQ(Events("screen").back()["name"], "in_game");
    EXPECT_GT(ui->alarmFill->fillAmount(), fill);

    Back();  // the phone's back key pauses, and again resumes
    EXPECT_EQ(platform::Time::timeScale(), 0);
    Back();
    EXPECT_EQ(platform::Time::timeScale(), 1);

    // The stage is still InGame here, so it is this flag alone that keeps the key from pausing.
    flow->IsOver = true;  // the level has ended: no pause over its result
    Back();
    EXPECT_EQ(platform::Time::timeScale(), 1);
    EXPECT_FALSE(pause->content->blocksRaycasts);
}

}  // namespace
