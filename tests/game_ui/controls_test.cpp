/*
 * Drives the pressable controls with simulated touches and checks the events they send, how their
 * picture changes and when a click is used up; the last test checks calls bound by method name. A
 * touch test builds a control on the fixture's canvas with MakeControl, sends Press, MoveTo and
 * Release at screen points, and then reads Counts or the picture. The suite registers Target and
 * its methods once, before a bound call looks them up. The time scale is shared by the whole
 * process, so TearDown sets it back to 1.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ui/game_over_ui.h"
#include "game/ui/pop_up.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_toggle_sprite_swap.h"
#include "game_ui_fixture.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/render/sprite.h"
#include "platform/render/texture2d.h"
#include "platform/scene/component_registry.h"

using namespace platform;
using game::UIBaseInteractive;
using game::UIButton;
using game::UIToggleSpriteSwap;

namespace {

// Counts what a control sends.
struct Counts {
    int press = 0, down = 0, up = 0;
    // The listeners keep a pointer to this object, so it must not move or go away while the
    // control can still send events.
    void Listen(UIBaseInteractive* c) {
        c->onPress.AddListener([this] { ++press; });
        c->onFingerDown.AddListener([this] { ++down; });
        c->onFingerUp.AddListener([this] { ++up; });
    }
};

// A component with methods a scene can bind events to.
class Target : public Behaviour {
public:
    int calls = 0;
    std::vector<bool> values;
    void Hit() { ++calls; }
    void Take(bool v) { values.push_back(v); }
};

}  // namespace

class ControlsTest : public GameUiTest {
protected:
    // The base suite is set up first. The strings given here are the names that a bound call is
    // matched against, so they must agree with those in the last test.
    static void SetUpTestSuite() {
        GameUiTest::SetUpTestSuite();
        RegisterComponent<Target>("ControlsTestTarget");
        RegisterMethod<Target>("Hit", &Target::Hit);
        game::RegisterBoolMethod<Target>("Take", &Target::Take);
    }
    void SetUp() override {
        GameUiTest::SetUp();
        canvas = MakeCanvas();
    }
    void TearDown() override {
        // Done here and not at the end of the test that stops time, so it also happens when a
        // failed ASSERT leaves that test early.
        Time::set_timeScale(1);
        GameUiTest::TearDown();
    }
    // A control filling most of the screen, so that drags end over it.
    template <class T>
    T* MakeControl() {
        // The picture and its sprite are in place before the control is added, because a control
        // takes its starting look as it wakes.
        Image* image = MakeImage(canvas, "Control", {0, 0}, {700, 1200});
        image->sprite = normal.get();
        return image->gameObject()->AddComponent<T>();
    }
    static std::unique_ptr<Sprite> MakeSprite() {
        // One texture, made on the first call and kept until the program ends, serves every
        // sprite, so no sprite outlives it.
        static std::unique_ptr<Texture2D> texture = std::make_unique<Texture2D>(4, 4);
        return Sprite::Create(texture.get());
    }
    Canvas* canvas = nullptr;
    // Two separate sprites on the same texture: the tests compare pointers, so what they show does
    // not matter.
    std::unique_ptr<Sprite> normal = MakeSprite(), pressed = MakeSprite();
};

TEST_F(ControlsTest, ATouchPressesOnlyWhenItEndsWithinThePressThresholds) {
    struct Case {
        const char* what;
        std::vector<Vector2> moves;  // from the press point, one frame each
        int presses, fingerUps;
    };
    // The limit of 100 holds for each axis by itself: (99, 40) is about 107 away in a straight
    // line and still presses. Only the end point decides a press, so going out to 150 and back to
    // 40 counts, while passing 400 on the way lifts the finger early.
    const Case cases[] = {
        {"tap in place", {}, 1, 1},
        {"moved under 100", {{60, 0}, {99, 40}}, 1, 1},
        {"moved 100 across", {{100, 0}}, 0, 1},
        {"moved 100 down", {{0, -100}}, 0, 1},
        {"moved out and back under 100", {{150, 0}, {40, 0}}, 1, 1},
        {"dragged past 400: released early, and again on lift", {{0, -200}, {0, -420}}, 0, 2},
    };
    for (const Case& c : cases) {
        UIButton* button = MakeControl<UIButton>();
        Counts n;
        n.Listen(button);
        Vector2 start = Screen({0, 200});
        Press(start);
        // Each move is measured from the press point, not from the move before: {150, 0} then {40,
        // 0} ends at 40, not at 190.
        for (Vector2 m : c.moves) MoveTo(start + m);
        // With no moves the finger lifts where it went down; the check is needed because back() on
        // an empty vector is undefined.
        Release(start + (c.moves.empty() ? Vector2() : c.moves.back()));
        EXPECT_EQ(n.down, 1) << c.what;
        EXPECT_EQ(n.press, c.presses) << c.what;
        EXPECT_EQ(n.up, c.fingerUps) << c.what;
        Destroy(button->gameObject());
        // The frame lets the destroyed button go before the next case puts another in the same
        // place, where both could be under the touch.
        Frame();
    }
}

TEST_F(ControlsTest, AOneTimeControlIsUsedUpByItsFirstClickEvenADraggedOne) {
    UIButton* button = MakeControl<UIButton>();
    button->IsOneTimeInteractable = true;
    Counts n;
    n.Listen(button);
    Press(Screen({0, 0}));
    // 150 is over the press limit of 100, so this first touch sends no press but still uses up the
    // control. The tap after it would press an ordinary button.
    MoveTo(Screen({150, 0}));
    Release(Screen({150, 0}));
    Tap(Screen({0, 0}));
    EXPECT_EQ(n.press, 0);
    EXPECT_EQ(n.down, 2);  // it still looks pressed and released
}

TEST_F(ControlsTest, AButtonDipsDarkensShrinksAndSwapsItsSpriteWhilePressedInUnscaledTime) {
    UIButton* button = MakeControl<UIButton>();
    button->spritePressed = pressed.get();
    Image* picture = button->GetComponent<Image>();
    picture->color = {0.8f, 0.6f, 0.4f, 0.9f};
    button->StartColor = picture->color;  // taken when it woke, before the colour was set
    Transform* t = picture->transform();
    float restY = t->localPosition().y;
    // With the scale at 0 an animation run on scaled time would never move, so the checks below
    // hold only for unscaled time.
    Time::set_timeScale(0);

    Press(Screen({0, 0}));
    EXPECT_EQ(picture->sprite.get(), pressed.get());
    // Eight frames are enough for the dip, shrink and colour change to reach their end values.
    for (int i = 0; i < 8; ++i) Frame();
    EXPECT_NEAR(t->localPosition().y, restY - 5, 1e-4f);
    EXPECT_NEAR(t->localScale().x, 0.98f, 1e-5f);
    // Pressing halves the colour channels, 0.8 to 0.4 and 0.4 to 0.2, and leaves the alpha at 0.9.
    EXPECT_NEAR(picture->color.r, 0.4f, 1e-4f);
    EXPECT_NEAR(picture->color.b, 0.2f, 1e-4f);
    EXPECT_NEAR(picture->color.a, 0.9f, 1e-4f);

    Release(Screen({0, 0}));
    EXPECT_EQ(picture->sprite.get(), normal.get());
    for (int i = 0; i < 8; ++i) Frame();
    EXPECT_NEAR(t->localPosition().y, restY, 1e-4f);
    EXPECT_NEAR(t->localScale().x, 1, 1e-5f);
    EXPECT_NEAR(picture->color.r, 0.8f, 1e-4f);
}

TEST_F(ControlsTest, AQuickRePressStartsFromTheRestHeightAndResetPutsThePictureBack) {
    UIButton* button = MakeControl<UIButton>();
    Frame();
    Transform* t = button->transform();
    float restY = t->localPosition().y;
    // Down, up and down again before the release has finished: the dip is still 5 from rest.
    Press(Screen({0, 0}));
    Release(Screen({0, 0}));
    Press(Screen({0, 0}));
    for (int i = 0; i < 8; ++i) Frame();
    // Had the second press measured its dip from the lowered height, the button would end near
    // restY - 10.
    EXPECT_NEAR(t->localPosition().y, restY - 5, 1e-4f);

    button->ResetState();
    // No frame runs after ResetState, so the height, scale and colour must be back at once, not by
    // animation.
    EXPECT_NEAR(t->localPosition().y, restY, 1e-4f);
    EXPECT_EQ(t->localScale(), Vector3::one());
    EXPECT_EQ(button->GetComponent<Image>()->color, button->StartColor);
}

TEST_F(ControlsTest, ATogglesStateSetsItsSpriteSilentlyAndEveryClickFlipsItAndTells) {
    auto* toggle = MakeControl<UIToggleSpriteSwap>();
    toggle->spriteOn = normal.get();
    toggle->spriteOff = pressed.get();
    std::vector<bool> sent;
    toggle->OnValueChange.AddListener([&](bool v) { sent.push_back(v); });
    Image* picture = toggle->GetComponent<Image>();
    // Setting the state from code swaps the sprite but sends nothing; only clicks reach the
    // listener.
    toggle->set_IsOn(false);
    EXPECT_EQ(picture->sprite.get(), pressed.get());
    EXPECT_TRUE(sent.empty());

    Tap(Screen({0, 0}));
    EXPECT_TRUE(toggle->IsOn());
    // A drag does not press, but the switch still follows the click.
    Press(Screen({0, 0}));
    // 150 is over the press limit, yet the toggle goes from true to false and sends it, so it does
    // not depend on a press.
    MoveTo(Screen({0, 150}));
    Release(Screen({0, 150}));
    EXPECT_EQ(sent, (std::vector<bool>{true, false}));
    EXPECT_EQ(picture->sprite.get(), pressed.get());
}

TEST_F(ControlsTest, SceneBoundCallsReachRegisteredMethodsAndAnUnknownOneIsReported) {
    auto* target = Scenes::Active().CreateObject("Target")->AddComponent<Target>();
    game::UIVoidEvent pressEvent;
    // One good call, one with an unknown method and one without a target. The good one runs once,
    // the unknown one gives the single error, and the one without a target is passed over
    // silently.
    pressEvent.calls = {{target, "Hit"}, {target, "Nope"}, {nullptr, "Hit"}};
    game::UIBoolEvent valueEvent;
    valueEvent.calls = {{target, "Take"}};
    std::vector<std::string> errors;
    Debug::SetListener([&](bool isError, const std::string& line) {
        if (isError) errors.push_back(line);
    });
    pressEvent.Invoke();
    valueEvent.Invoke(false);
    // The listener refers to the local errors list, so it is removed before that list goes out of
    // scope.
    Debug::SetListener(nullptr);
    EXPECT_EQ(target->calls, 1);
    EXPECT_EQ(target->values, std::vector<bool>{false});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no method \"Nope\""), std::string::npos) << errors[0];
}
