/*
 * Drives the UI event system with injected fingers and checks which objects hear which pointer
 * events, and in what order. Each test builds elements in code, attaches logging components, steps
 * the engine and compares the logs. Sorting order, sibling order, masks, groups and the kind of
 * canvas decide which graphic is hit; the handler is then looked for on that object and upwards
 * through its parents. A full tap logs three names, so a size of 3 means that exactly one tap
 * arrived.
 */
#include <algorithm>

#include "platform/render/camera.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_mask_2d.h"
#include "ui_fixture.h"

using namespace platform;

namespace {

using Events = std::vector<std::string>;

// The up goes to the pressed object wherever the finger lifts; the click also needs the release to
// land on it. The button reaches 100 pixels sideways and 50 up and down from the centre, so {40,
// 20} is on it and {0, 300} is not.
TEST_F(UiTest, ClickComesOnlyWhenReleasedOverThePressedTarget) {
    struct Case {
        const char* name;
        Vector2 releaseAt;  // from the screen centre
        Events events;
    };
    const Case cases[] = {
        {"released in place", {0, 0}, {"down", "up", "click"}},
        {"moved within the button", {40, 20}, {"down", "up", "click"}},
        {"slid off the button", {0, 300}, {"down", "up"}},
    };
    for (const Case& c : cases) {
        Canvas* canvas = MakeCanvas();
        auto* log =
            MakeImage(canvas, "Button", {0, 0}, {200, 100})->gameObject()->AddComponent<EventLog>();
        Press(Screen({0, 0}));
        MoveTo(Screen(c.releaseAt));
        Release(Screen(c.releaseAt));
        EXPECT_EQ(log->events, c.events) << c.name;
        // The reset drops the event system made in SetUp along with the button, so the next case
        // needs a new one. Without the reset, buttons would pile up from case to case.
        Scenes::ResetAll();
        Scenes::Active().CreateObject("EventSystem")->AddComponent<EventSystem>();
    }
}

TEST_F(UiTest, HandlersAreFoundOnParentsAndTheTopmostTargetWins) {
    Canvas* canvas = MakeCanvas();
    auto* back = MakeImage(canvas, "Back", {0, 0}, {400, 400});
    auto* backLog = back->gameObject()->AddComponent<EventLog>();
    // A later sibling draws on top; an icon inside it without handlers passes to it.
    auto* front = MakeImage(canvas, "Front", {100, 0}, {200, 200});
    auto* frontLog = front->gameObject()->AddComponent<EventLog>();
    MakeImage(front, "Icon", {0, 0}, {50, 50});
    // Not a touch target, and an inactive one: neither takes the pointer.
    MakeImage(canvas, "Decor", {-100, 0}, {200, 200})->raycastTarget = false;
    MakeImage(canvas, "Hidden", {0, 150}, {100, 100})->gameObject()->SetActive(false);

    // From the centre, {100, 0} is on Icon inside Front, {-100, 0} on Decor over Back, and {0,
    // 150} on Hidden over Back, as Front ends at y 100. Front therefore gets one tap and Back two.
    Tap(Screen({100, 0}));
    Tap(Screen({-100, 0}));
    Tap(Screen({0, 150}));
    EXPECT_EQ(frontLog->events, (Events{"down", "up", "click"}));
    EXPECT_EQ(backLog->events, (Events{"down", "up", "click", "down", "up", "click"}));
    // The press data names the graphic that was hit, not the object whose handler runs: Front
    // handles a press on its child Icon.
    EXPECT_EQ(frontLog->pressedOn, (Events{"Icon"}));
    EXPECT_EQ(backLog->pressedOn, (Events{"Back", "Back"}));

    // A canvas with a higher sorting order is hit first, whatever was made first.
    Canvas* popup = MakeCanvas("Popup", 5);
    auto* popupLog =
        MakeImage(popup, "Panel", {0, 0}, {720, 1280})->gameObject()->AddComponent<EventLog>();
    // This point reached Front before. Panel now covers the whole screen, so Front's count must
    // stay at 3.
    Tap(Screen({100, 0}));
    EXPECT_EQ(popupLog->events.size(), 3u);
    EXPECT_EQ(frontLog->events.size(), 3u);
    EXPECT_TRUE(EventSystem::RaycastTopmost(Screen({100, 0})).gameObject == popupLog->gameObject());
}

// Blocking runs down the chain of groups: a graphic is hit only if its own group and those above
// it block, unless a group ignores its parents. In the third case Panel blocks but Screen does
// not, so TouchPad gets the tap; in the fourth Panel ignores Screen and Button is hit.
TEST_F(UiTest, GroupsThatDoNotBlockInputLetThePointerThrough) {
    struct Case {
        const char* name;
        bool outerBlocks, innerBlocks, innerIgnoresParents;
        bool frontHit;
    };
    const Case cases[] = {
        {"both block", true, true, false, true},
        {"inner does not block", true, false, false, false},
        {"outer does not block, inner cascades", false, true, false, false},
        {"outer does not block, inner ignores it", false, true, true, true},
    };
    for (const Case& c : cases) {
        Canvas* canvas = MakeCanvas();
        auto* backLog = MakeImage(canvas, "TouchPad", {0, 0}, {720, 1280})
                            ->gameObject()
                            ->AddComponent<EventLog>();
        // Screen and Panel carry no graphic, so the tap can land only on Button or on TouchPad
        // behind it.
        RectTransform* outer = MakeRect(canvas, "Screen", {0, 0}, {720, 1280});
        auto* outerGroup = outer->gameObject()->AddComponent<CanvasGroup>();
        outerGroup->blocksRaycasts = c.outerBlocks;
        outerGroup->alpha = 0.5f;
        RectTransform* inner = MakeRect(outer, "Panel", {0, 0}, {400, 400});
        auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
        innerGroup->blocksRaycasts = c.innerBlocks;
        innerGroup->ignoreParentGroups = c.innerIgnoresParents;
        innerGroup->alpha = 0.5f;
        Image* button = MakeImage(inner, "Button", {0, 0}, {100, 100});
        auto* frontLog = button->gameObject()->AddComponent<EventLog>();

        Tap(Screen({0, 0}));
        EXPECT_EQ(!frontLog->events.empty(), c.frontHit) << c.name;
        EXPECT_EQ(!backLog->events.empty(), !c.frontHit) << c.name;
        // Alpha follows the same chain: 0.5 × 0.5 = 0.25 through both groups, or Panel's 0.5 alone
        // when it ignores Screen.
        EXPECT_FLOAT_EQ(button->effectiveAlpha(), c.innerIgnoresParents ? 0.5f : 0.25f) << c.name;
        Scenes::ResetAll();
        Scenes::Active().CreateObject("EventSystem")->AddComponent<EventSystem>();
    }
}

TEST_F(UiTest, DragBeginsPastTheThresholdAndCarriesPressPositionAndDelta) {
    Canvas* canvas = MakeCanvas();
    auto* log =
        MakeImage(canvas, "Pad", {0, 0}, {720, 1280})->gameObject()->AddComponent<DragLog>();
    EventSystem::current()->pixelDragThreshold = 10;
    Vector2 start = Screen({0, 0});
    Press(start);
    MoveTo(start + Vector2(6, 0));  // under the threshold: no drag yet
    EXPECT_EQ(log->events, (Events{"down"}));
    // The threshold is measured from the press, not from the last move: this step is 6 pixels long
    // but ends 12 from the start, past the limit of 10. Begin and the first drag come in the same
    // frame.
    MoveTo(start + Vector2(12, 0));
    Frame();  // held still: no drag step
    MoveTo(start + Vector2(12, -20));
    Release(start + Vector2(12, -20));
    // Pad takes both the press and the drag, so dragging does not cost it the click; end comes
    // last.
    EXPECT_EQ(log->events, (Events{"down", "begin", "drag", "drag", "up", "click", "end"}));
    // Steps hold the drag events alone: begin, drag, drag, end. Their indexes do not match those
    // of the events list.
    ASSERT_EQ(log->steps.size(), 4u);
    EXPECT_EQ(log->steps[0].position, start + Vector2(12, 0));
    EXPECT_EQ(log->steps[0].pressPosition, start);
    // Delta is the movement since the previous position, 12 − 6 = 6, not the 12 pixels from the
    // press.
    EXPECT_EQ(log->steps[0].delta, Vector2(6, 0));
    EXPECT_EQ(log->steps[2].delta, Vector2(0, -20));
    EXPECT_EQ(log->steps[3].position, start + Vector2(12, -20));
}

// A button inside a list: the list takes the drag, the button lets go and is not clicked.
TEST_F(UiTest, ADragTakenByAParentEndsThePressWithoutAClick) {
    Canvas* canvas = MakeCanvas();
    auto* list =
        MakeImage(canvas, "List", {0, 0}, {600, 800})->gameObject()->AddComponent<DragLog>();
    auto* button =
        MakeImage(list, "Button", {0, 0}, {200, 100})->gameObject()->AddComponent<EventLog>();
    Press(Screen({0, 0}));
    // Still on the button, which reaches 50 pixels up, and the release is back at its centre. So
    // it is the drag, not the finger's place, that withholds the click.
    MoveTo(Screen({0, 40}));
    Release(Screen({0, 0}));
    EXPECT_EQ(button->events, (Events{"down", "up"}));
    // The list can handle presses too but logs no down: the button is nearer to the hit and took
    // it.
    EXPECT_EQ(list->events, (Events{"begin", "drag", "end"}));
}

TEST_F(UiTest, FingersAreSeparatePointersAndACancelReleasesWithoutAClick) {
    Canvas* canvas = MakeCanvas();
    auto* left =
        MakeImage(canvas, "Left", {-200, 0}, {200, 200})->gameObject()->AddComponent<EventLog>();
    auto* right =
        MakeImage(canvas, "Right", {200, 0}, {200, 200})->gameObject()->AddComponent<EventLog>();
    // Both fingers go down within one frame; Press would run a frame for each.
    Input::InjectPointerDown(0, Screen({-200, 0}));
    Input::InjectPointerDown(1, Screen({200, 0}));
    Frame();
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(1));
    // Finger 0 has not left its element, so an ordinary release here would have clicked.
    Input::InjectPointerCancel(0);
    Input::InjectPointerUp(1, Screen({200, 0}));
    Frame();
    EXPECT_EQ(left->events, (Events{"down", "up"}));
    EXPECT_EQ(right->events, (Events{"down", "up", "click"}));
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(0));
}

TEST_F(UiTest, AMaskClipsThePointerToItsRectangle) {
    Canvas* canvas = MakeCanvas();
    auto* backLog =
        MakeImage(canvas, "Back", {0, 0}, {720, 1280})->gameObject()->AddComponent<EventLog>();
    RectTransform* view = MakeRect(canvas, "Viewport", {0, 0}, {200, 200});
    view->gameObject()->AddComponent<RectMask2D>();
    // Sticks out of the viewport on the right.
    auto* rowLog =
        MakeImage(view, "Row", {150, 0}, {300, 50})->gameObject()->AddComponent<EventLog>();
    // Row spans x 0..300 and the viewport −100..100. {50, 0} is in both and reaches Row; {250, 0}
    // is on Row but outside the mask, so it falls through to Back.
    Tap(Screen({50, 0}));
    Tap(Screen({250, 0}));
    EXPECT_EQ(rowLog->events.size(), 3u);
    EXPECT_EQ(backLog->events.size(), 3u);
}

TEST_F(UiTest, WorldSpaceCanvasesAreHitThroughTheirCameraAndBelowOverlays) {
    GameObject* camObject = Scenes::Active().CreateObject("Main Camera");
    camObject->tag = "MainCamera";
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 6.4f;  // 100 pixels per world unit on a 1280-pixel screen
    camObject->transform()->set_position({0, 0, -10});

    GameObject* worldGo = Scenes::Active().CreateObject("Label");
    auto* worldRect = worldGo->AddComponent<RectTransform>();
    // An overlay until told otherwise: it takes the screen's rectangle when it is added.
    worldGo->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    // Sized after the canvas is added, or the screen's rectangle would replace this size. In world
    // units the label spans x 0..2 and y −0.5..0.5 once it is moved.
    worldRect->set_sizeDelta({2, 1});
    worldGo->transform()->set_position({1, 0, 0});
    worldGo->AddComponent<Image>();
    auto* worldLog = worldGo->AddComponent<EventLog>();

    Tap(Screen({100, 0}));   // world (1, 0)
    Tap(Screen({-100, 0}));  // world (−1, 0): outside the label
    EXPECT_EQ(worldLog->events, (Events{"down", "up", "click"}));

    Canvas* overlay = MakeCanvas();
    auto* hud =
        MakeImage(overlay, "Hud", {100, 0}, {50, 50})->gameObject()->AddComponent<EventLog>();
    // Hud lies over the label at the same screen point, so the label's count must stay at 3 from
    // its first tap.
    Tap(Screen({100, 0}));
    EXPECT_EQ(hud->events.size(), 3u);
    EXPECT_EQ(worldLog->events.size(), 3u);
}

}  // namespace
