/*
 * Feeds the input layer with injected events and raw SDL events and reads back touches, mouse
 * buttons, keys and axes. Events wait in a queue until the engine runs a frame, so a test feeds
 * them, calls Frame and then looks at the state. A press holds back the later events of the same
 * finger or key until the next frame, which decides how many frames each test needs. Input and
 * engine are static, so the fixture installs input before each test and resets both afterwards.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/screen.h"

using namespace platform;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL finger positions are fractions of the screen and y is flipped, so the pixel values
        // expected below depend on this 720 by 1280 size.
        Screen::SetResolution(720, 1280, false);
        Input::Install();
    }
    void TearDown() override {
        Input::Reset();
        Engine::Reset();
    }
    static void Frame() { Engine::Frame(1.0f / 60.0f); }
    // x and y are SDL's fractions from 0 to 1, measured from the top left. The zeroed event leaves
    // touchId at 0, so it does not count as a touch made from the mouse.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
};

TEST_F(InputTest, FingerRunsThroughItsPhasesFrameByFrame) {
    Input::InjectPointerDown(0, {100, 200});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition().y, 200);

    Frame();  // held without moving
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    Input::InjectPointerMove(0, {110, 200});
    // Both moves fall into one frame and merge: the delta runs from {100, 200}, where the last
    // frame left the finger, to {130, 190}.
    Input::InjectPointerMove(0, {130, 190});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -10));
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 190));

    Input::InjectPointerUp(0, {140, 190});
    Frame();
    // A lifted finger stays in the list for this one frame so that its end can be seen; the next
    // frame drops it.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

// A quick tap or key press whose down and up land in one frame still shows both.
TEST_F(InputTest, PressAndReleaseInOneFrameTakeTwoFrames) {
    Input::InjectPointerDown(0, {5, 5});
    Input::InjectPointerMove(0, {8, 5});
    Input::InjectPointerUp(0, {8, 5});
    Input::InjectKeyDown(KeyCode::Space);
    Input::InjectKeyUp(KeyCode::Space);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Still 5: the move to 8 came after the press, so it waits with the release and shows in the
    // next frame as a delta of 3.
    EXPECT_EQ(Input::mousePosition().x, 5);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::anyKeyDown());
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(3, 0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

// A finger or key that has to wait holds back only its own later events: another finger
// pressed in the same frame lands at once, and a quick double tap keeps its order.
TEST_F(InputTest, WaitingEventsHoldBackOnlyTheirOwnFingerOrKey) {
    Input::InjectPointerDown(0, {10, 10});
    Input::InjectPointerUp(0, {10, 10});
    Input::InjectPointerDown(0, {12, 10});  // second tap of the same finger
    Input::InjectKeyDown(KeyCode::Space);
    Input::InjectKeyUp(KeyCode::Space);
    Input::InjectPointerDown(1, {300, 300});
    Input::InjectKeyDown(KeyCode::W);
    Frame();
    ASSERT_NE(Input::FindTouch(1), nullptr);
    EXPECT_EQ(Input::FindTouch(1)->phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));

    Frame();
    EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::Ended);
    EXPECT_EQ(Input::FindTouch(1)->phase, TouchPhase::Stationary);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));

    // Press, release and press again of one finger take a frame each, so the second tap appears in
    // the third.
    Frame();
    ASSERT_NE(Input::FindTouch(0), nullptr);
    EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::Began);
    EXPECT_EQ(Input::FindTouch(0)->position, Vector2(12, 10));
    // The second press is 2 pixels away and two frames later, close enough to count as a double
    // tap.
    EXPECT_EQ(Input::FindTouch(0)->tapCount, 2);
}

TEST_F(InputTest, StrayEventsAndSecondTapsAreHandled) {
    Input::InjectPointerMove(3, {1, 1});  // finger 3 never went down
    Input::InjectPointerUp(3, {1, 1});
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    // Each tap takes three frames: pressed, ended and gone. The second press comes three frames
    // after the first and still counts as tap 2.
    for (int tap = 1; tap <= 2; ++tap) {
        Input::InjectPointerDown(0, {50, 50});
        Frame();
        EXPECT_EQ(Input::GetTouch(0).tapCount, tap);
        Input::InjectPointerUp(0, {52, 50});
        Frame();
        Frame();
    }
    // Letters and arrows both drive the axes: D gives 1 and the down arrow -1. Jump stays 0, as
    // neither key belongs to it.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    Input::InjectKeyDown(KeyCode::D);
    Input::InjectKeyDown(KeyCode::DownArrow);
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1);
    EXPECT_EQ(Input::GetAxis("Vertical"), -1);
    EXPECT_EQ(Input::GetAxis("Jump"), 0);
}

TEST_F(InputTest, SdlEventsBecomeBottomLeftFingersAndKeys) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 10;
    down.button.y = 0;  // the top row
    Input::FeedSdlEvent(down);
    // The same click as SDL would make it from a touch. It is dropped, because the touch arrives
    // as a finger event of its own.
    SDL_Event synthetic = down;
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    Input::FeedSdlEvent(synthetic);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // Mouse rows are whole pixels counted from the top, so row 0 of 1280 becomes 1280 - 1 - 0 =
    // 1279.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 1279));

    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    Input::FeedSdlEvent(up);
    Input::FeedSdlEvent(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f));
    Input::FeedSdlEvent(Finger(SDL_FINGERDOWN, 88, 0.5f, 1.0f));
    // Two frames, because finger 77 takes over id 0 from the mouse: the release shows in the first
    // and the new press in the second.
    Frame();
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    const Touch* first = Input::FindTouch(0);
    const Touch* second = Input::FindTouch(1);
    ASSERT_TRUE(first && second);
    // Fractions of 720 by 1280 with y from the top: 0.25 gives x 180 and y 1280 - 320 = 960. A y
    // of 1.0 is the bottom edge, 0.
    EXPECT_EQ(first->position, Vector2(180, 960));
    EXPECT_EQ(second->position, Vector2(360, 0));

    // A new finger takes the lowest free id.
    Input::FeedSdlEvent(Finger(SDL_FINGERUP, 77, 0.25f, 0.25f));
    Frame();
    Input::FeedSdlEvent(Finger(SDL_FINGERDOWN, 99, 0.1f, 0.1f));
    Frame();
    ASSERT_NE(Input::FindTouch(0), nullptr);
    EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::Began);

    // Android's back key and Escape share one key code, so game code checks for a single key. A
    // key with no counterpart, here Caps Lock, maps to None.
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    for (Case c :
         {Case{SDLK_ESCAPE, KeyCode::Escape}, Case{SDLK_AC_BACK, KeyCode::Escape},
          Case{SDLK_a, KeyCode::A}, Case{SDLK_z, KeyCode::Z}, Case{SDLK_7, KeyCode::Alpha7},
          Case{SDLK_F1, KeyCode::F1}, Case{SDLK_RETURN, KeyCode::Return},
          Case{SDLK_LEFT, KeyCode::LeftArrow}, Case{SDLK_CAPSLOCK, KeyCode::None}})
        EXPECT_EQ(Input::FromSdlKey(c.sdl), c.key) << c.sdl;
}

// Releases may never arrive once the window is out of focus, so whatever is held ends at once.
// Touches end as Canceled, which tells them from a real lift, while keys report an ordinary key
// up.
TEST_F(InputTest, LosingFocusOrGoingToTheBackgroundLetsGoOfEverything) {
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    for (const SDL_Event& away : {focus, background}) {
        Input::FeedSdlEvent(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
        Input::FeedSdlEvent(Finger(SDL_FINGERDOWN, 6, 0.2f, 0.2f));
        Input::InjectKeyDown(KeyCode::W);
        Frame();
        ASSERT_EQ(Input::touchCount(), 2);
        Input::FeedSdlEvent(away);
        Frame();
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled) << away.type;
        EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled) << away.type;
        EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
        // Lets the cancelled touches drop out, so the second round starts empty and counts 2
        // again.
        Frame();
    }
}

// A phone's several fingers are touches each; the mouse events SDL makes of them, and the
// touches it makes of a mouse, add no pointer.
TEST_F(InputTest, SeveralFingersAreTouchesAndTheirMouseTwinsAreIgnored) {
    for (SDL_FingerID id : {11, 12, 13}) {
        SDL_Event down = Finger(SDL_FINGERDOWN, id, 0.1f * static_cast<float>(id - 10), 0.5f);
        Input::FeedSdlEvent(down);
        SDL_Event twin{};
        twin.type = SDL_MOUSEBUTTONDOWN;
        twin.button.which = SDL_TOUCH_MOUSEID;
        twin.button.button = SDL_BUTTON_LEFT;
        Input::FeedSdlEvent(twin);
    }
    SDL_Event fromMouse = Finger(SDL_FINGERDOWN, 1, 0.9f, 0.9f);
    // This id alone marks the touch as made from the mouse; without it a fourth pointer would
    // appear below.
    fromMouse.tfinger.touchId = SDL_MOUSE_TOUCHID;
    Input::FeedSdlEvent(fromMouse);
    Frame();
    ASSERT_EQ(Input::touchCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Input::GetTouch(i).phase, TouchPhase::Began);
        // 0.1, 0.2 and 0.3 of 720 are 72, 144 and 216, in the order the fingers landed.
        EXPECT_FLOAT_EQ(Input::GetTouch(i).position.x, 72.0f * static_cast<float>(i + 1));
    }
    // SDL's finger 12 landed second, so it is found under id 1. Its x stays at 144 and y goes from
    // 640 to 960.
    Input::FeedSdlEvent(Finger(SDL_FINGERMOTION, 12, 0.2f, 0.25f));
    Frame();
    const Touch* moved = Input::FindTouch(1);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->phase, TouchPhase::Moved);
    EXPECT_EQ(moved->position, Vector2(144, 960));
}

}  // namespace
