#include <cmath>
#include <limits>

#include "platform/ui/canvas_scaler.h"
#include "platform/ui/dynamic_joystick.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "ui_fixture.h"

using namespace platform;

namespace {

void ExpectNear(Vector2 a, Vector2 b, float tolerance, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
}

TEST(CanvasScalerTest, MatchKeepsTheReferenceWidthOrHeight) {
    struct Case {
        Vector2 screen;
        float match;
        float factor;
    };
    const Vector2 reference(720, 1280);
    const Case cases[] = {
        {{720, 1280}, 0, 1},
        {{1080, 2340}, 0, 1.5f},           // match width: 1080 / 720
        {{1080, 2340}, 1, 2340.f / 1280},  // match height
        {{1536, 2048}, 1, 1.6f},
        {{1440, 1280}, 0.5f, std::sqrt(2.0f)},  // halfway in log space: √(2 × 1)
        {{0, 1280}, 0, 1},                      // no screen yet
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CanvasScaler::ScaleFactorFor(c.screen, reference, c.match), c.factor, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

// A bar 100 units tall across the top of a canvas.
RectTransform* MakeTopBar(Canvas* canvas) {
    RectTransform* bar = MakeRect(canvas, "TopBar", {0, 0}, {0, 100});
    bar->set_anchorMin({0, 1});
    bar->set_anchorMax({1, 1});
    bar->set_pivot({0.5f, 1});
    bar->set_anchoredPosition({0, 0});
    return bar;
}

TEST_F(UiTest, ScaledCanvasCoversTheScreenAndStretchedChildrenFollow) {
    Screen::SetResolution(1080, 2340, false);
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = 0;
    RectTransform* bar = MakeTopBar(canvas);
    Canvas::ForceUpdateCanvases();

    auto* root = canvas->GetComponent<RectTransform>();
    ExpectNear(root->size(), {720, 1560}, 1e-3f, "canvas in reference units");
    // The bar spans the width at the top, 100 reference units = 150 pixels tall.
    Rect r = bar->GetScreenRect();
    EXPECT_NEAR(r.x, 0, 1e-3f);
    EXPECT_NEAR(r.width, 1080, 1e-3f);
    EXPECT_NEAR(r.yMax(), 2340, 1e-3f);
    EXPECT_NEAR(r.height, 150, 1e-3f);

    // A new screen size keeps the anchoring.
    Screen::SetResolution(720, 1280, false);
    Canvas::ForceUpdateCanvases();
    r = bar->GetScreenRect();
    EXPECT_NEAR(r.width, 720, 1e-3f);
    EXPECT_NEAR(r.yMax(), 1280, 1e-3f);
    EXPECT_NEAR(r.height, 100, 1e-3f);
}

// A notched phone: the canvas that fits the safe area keeps its top bar below the notch and its
// bottom clear of the gesture bar, scaled for the area's width; one that does not covers all.
TEST_F(UiTest, ACanvasFittingTheSafeAreaStaysClearOfTheNotch) {
    Screen::SetResolution(1080, 2400, false);
    ASSERT_TRUE(Screen::SetSafeInsets(0, 120, 0, 60));
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->fitSafeArea = true;
    RectTransform* bar = MakeTopBar(canvas);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(Screen::safeArea(), Rect(0, 60, 1080, 2220));
    Rect r = bar->GetScreenRect();
    EXPECT_NEAR(r.yMax(), 2280, 1e-3f);
    EXPECT_NEAR(r.width, 1080, 1e-3f);
    EXPECT_NEAR(r.height, 150, 1e-3f);
    ExpectNear(canvas->GetComponent<RectTransform>()->size(), {720, 1480}, 1e-3f, "canvas");

    scaler->fitSafeArea = false;
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(bar->GetScreenRect().yMax(), 2400, 1e-3f);

    // Insets that leave nothing are refused; a smaller screen holds the kept ones inside it.
    EXPECT_FALSE(Screen::SetSafeInsets(0, 2000, 0, 400));
    constexpr int kHuge = std::numeric_limits<int>::max();
    EXPECT_FALSE(Screen::SetSafeInsets(kHuge, 0, kHuge, 0));
    EXPECT_EQ(Screen::safeArea(), Rect(0, 60, 1080, 2220));
    Screen::SetResolution(100, 100, false);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 60, 100, 1));
}

// The stick on the lower half of the screen; its background is a 200-unit circle.
class JoystickTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        area = MakeImage(canvas, "JoystickArea", {0, -320}, {720, 640})->rectTransform();
        joystick = area->gameObject()->AddComponent<DynamicJoystick>();
        RectTransform* bg = MakeRect(area, "Background", {0, 0}, {200, 200});
        RectTransform* knob = MakeRect(bg, "Handle", {0, 0}, {80, 80});
        joystick->background = bg;
        joystick->handle = knob;
        Frame();
    }
    RectTransform* area = nullptr;
    DynamicJoystick* joystick = nullptr;
};

TEST_F(JoystickTest, AppearsWhereTheFingerLandsAndPointsWhereItPulls) {
    EXPECT_FALSE(joystick->background->gameObject()->activeSelf());
    Vector2 land = Screen({-150, -400});
    Press(land);
    ASSERT_TRUE(joystick->background->gameObject()->activeSelf());
    ExpectNear(Vector2(joystick->background->GetScreenRect().center()), land, 1e-3f, "base");
    EXPECT_EQ(joystick->Direction(), Vector2::zero());

    struct Case {
        Vector2 pull;  // from where the finger landed
        Vector2 direction;
        Vector2 handle;
    };
    const Case cases[] = {
        {{50, 0}, {1, 0}, {50, 0}},
        {{-30, -40}, {-0.6f, -0.8f}, {-30, -40}},
        {{0, 300}, {0, 1}, {0, 100}},  // handle stops at the rim
        {{0, 0}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        MoveTo(land + c.pull);
        ExpectNear(joystick->Direction(), c.direction, 1e-4f, "direction");
        EXPECT_NEAR(joystick->Direction().magnitude(), c.direction.magnitude(), 1e-4f);
        ExpectNear(joystick->handle->anchoredPosition(), c.handle, 1e-3f, "handle");
        land = joystick->background->GetScreenRect().center();  // the base follows a long pull
    }
    MoveTo(land + Vector2(0, 80));
    Release(land + Vector2(0, 80));
    EXPECT_EQ(joystick->Direction(), Vector2::zero());
    EXPECT_FALSE(joystick->background->gameObject()->activeSelf());
}

TEST_F(JoystickTest, DeadZoneAndAxisLockReadAsCentredOrOneAxis) {
    joystick->deadZone = 0.2f;
    joystick->axisOptions = AxisOptions::Horizontal;
    Vector2 land = Screen({0, -300});
    Press(land);
    MoveTo(land + Vector2(10, 5));  // inside the dead zone
    EXPECT_EQ(joystick->Direction(), Vector2::zero());
    MoveTo(land + Vector2(-60, 60));
    ExpectNear(joystick->Direction(), {-1, 0}, 1e-4f, "locked to x");
}

// A list of 10 rows of 100 in a 300-tall viewport, laid out by a grid that fits its height.
class ScrollTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        Image* view = MakeImage(canvas, "Scroll", {0, 0}, {400, 300});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = MakeRect(view, "Content", {0, 0}, {400, 0});
        content->set_anchorMin({0, 1});
        content->set_anchorMax({1, 1});
        content->set_pivot({0.5f, 1});
        content->set_sizeDelta({0, 0});
        content->set_anchoredPosition({0, 0});
        auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
        grid->cellSize = {400, 100};
        grid->constraint = GridConstraint::FixedColumnCount;
        grid->constraintCount = 1;
        grid->fitHeight = true;
        for (int i = 0; i < 10; ++i) MakeImage(content, "Row" + std::to_string(i), {}, {1, 1});
        scroll->content = content;
        scroll->horizontal = false;
        Frame();
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollTest, DraggingScrollsAndReleaseGlidesOnThenSettles) {
    EXPECT_NEAR(content->size().y, 1000, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);  // at the top

    Vector2 p = Screen({0, -100});
    Press(p);
    for (int i = 1; i <= 5; ++i) MoveTo(p + Vector2(0, 40.0f * static_cast<float>(i)));
    // The content follows the finger from where the drag began (the first step).
    EXPECT_NEAR(content->anchoredPosition().y, 160, 1e-3f);
    Release(p + Vector2(0, 200));
    float released = content->anchoredPosition().y;
    EXPECT_GT(scroll->velocity().y, 0);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_GT(content->anchoredPosition().y, released);  // glides on
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_EQ(scroll->velocity(), Vector2::zero());
    float y = content->anchoredPosition().y;
    EXPECT_GE(y, 160);
    EXPECT_LE(y, 700 + 1e-3f);  // never rests past the bottom
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - y / 700, 1e-4f);
}

TEST_F(ScrollTest, NormalisedPositionMapsTheHiddenPartAndPullsSpringBack) {
    scroll->set_verticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition().y, 700, 1e-3f);
    scroll->set_verticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition().y, 350, 1e-3f);
    scroll->set_verticalNormalizedPosition(1);

    // Pulled down past the top: rubber-banded while held, back at the top after release.
    Vector2 p = Screen({0, 0});
    Press(p);
    MoveTo(p + Vector2(0, -20));
    MoveTo(p + Vector2(0, -120));
    float pulled = content->anchoredPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -100);  // less than the finger moved
    Release(p + Vector2(0, -120));
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
}

TEST_F(UiTest, GridFillsRowsFromItsCornerAndFitsItsHeight) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect(canvas, "Grid", {0, 0}, {330, 0});
    auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {15, 10};
    grid->padding = {0, 0, 5, 0};
    grid->fitHeight = true;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(MakeRect(panel, "Cell", {}, {1, 1}));
    cells[6]->gameObject()->SetActive(false);  // inactive children take no cell
    Canvas::ForceUpdateCanvases();

    // Three columns fit in 330 (3 × 100 + 2 × 15); six cells make two rows.
    EXPECT_NEAR(panel->size().y, 5 + 50 + 10 + 50, 1e-3f);
    Rect top = panel->GetScreenRect();
    struct Case {
        int cell;
        float left, topEdge;  // from the grid's top-left corner
    };
    for (Case c : {Case{0, 0, 5}, Case{2, 230, 5}, Case{3, 0, 65}, Case{5, 230, 65}}) {
        Rect r = cells[static_cast<size_t>(c.cell)]->GetScreenRect();
        EXPECT_NEAR(r.x - top.x, c.left, 1e-3f) << c.cell;
        EXPECT_NEAR(top.yMax() - r.yMax(), c.topEdge, 1e-3f) << c.cell;
        EXPECT_NEAR(r.width, 100, 1e-3f);
    }
}

TEST_F(UiTest, GridCountsFromVastOrBrokenNumbersStayWhole) {
    // Counts and paddings from a file: their sums once overflowed an int (a negative row
    // count), and a NaN cell size went through an undefined conversion.
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect(canvas, "Grid", {0, 0}, {330, 0});
    auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->fitHeight = true;
    for (int i = 0; i < 3; ++i) MakeRect(panel, "Cell", {}, {1, 1});
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = std::numeric_limits<int>::max();
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(panel->size().y, 50, 1e-3f) << "three cells in one row";

    grid->constraint = GridConstraint::Flexible;
    grid->padding = {0, 0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
    Canvas::ForceUpdateCanvases();
    EXPECT_GT(panel->size().y, 4e9f) << "both paddings, as they are";
    grid->padding = {};
    grid->cellSize = {NAN, 50};
    Canvas::ForceUpdateCanvases();
    EXPECT_FALSE(std::isnan(panel->size().y));
}

}  // namespace
