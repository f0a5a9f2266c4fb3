/*
 * Checks two custom graphics by the meshes they build: a text whose bracketed parts can be
 * clicked, and a rectangle with a colour for each corner. The tests mostly call PopulateMesh
 * themselves, which fills the shared vertex helper and, for the text, the link rectangles that a
 * later click is tested against. So text and links are set first, the mesh is built next and
 * clicks come last. Clicks go straight to the handler or through the event system, and their
 * result is read from the log. The last test loads both types from scene text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/game_ui_types.h"
#include "game/ui/gradient_graphic.h"
#include "game/ui/interactive_text.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_generator.h"
#include "platform/ui/ui_types.h"
#include "tests/ui/ui_fixture.h"

using namespace platform;
using game::GradientGraphic;
using game::InteractiveText;

namespace {

// The log lines written while it lives.
struct LogCapture {
    std::vector<std::string> lines;
    // There is one listener for the whole log and the destructor sets it to null, not to an
    // earlier one, so use one capture at a time.
    LogCapture() {
        Debug::SetListener([this](bool, const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { Debug::SetListener(nullptr); }
};

// A text in a 400 × 100 rectangle at the centre of a 720 × 1280 overlay canvas.
class CustomGraphicsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    // The rectangle is centred on the canvas and the pivot set before the graphic is added, so the
    // mesh is built around the final pivot.
    template <class G>
    G* Make(Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
        RectTransform* rt = MakeRect(canvas, "Graphic", {}, size);
        rt->set_pivot(pivot);
        return rt->gameObject()->AddComponent<G>();
    }
    InteractiveText* MakeLinkText(const std::string& s) {
        auto* t = Make<InteractiveText>({400, 100});
        t->font = TestFont();
        t->fontSize = 30;
        t->text = s;
        // Building the mesh by hand makes the link rectangles available at once, without a frame.
        // It also refills vh, so counts must be read before another text is made.
        t->PopulateMesh(vh);
        return t;
    }
    // The screen point of a local point of the text.
    static Vector2 ScreenOf(const InteractiveText* t, Vector2 local) {
        // On an overlay canvas world units are screen pixels, so the world point serves as the
        // screen point and z is dropped.
        Vector3 w = t->transform()->TransformPoint({local.x, local.y, 0});
        return {w.x, w.y};
    }
    // Calls the handler directly, so no raycast decides whether the text is hit; only the link
    // rectangles do.
    static void Click(InteractiveText* t, Vector2 local) {
        PointerEventData d;
        d.position = ScreenOf(t, local);
        t->OnPointerClick(d);
    }
    Canvas* canvas = nullptr;
    VertexHelper vh;
};

TEST_F(CustomGraphicsTest, BoundsAreEmptyUntilGivenPointsAndTheirBorderIsOutside) {
    InteractiveText::Bounds2D b;
    EXPECT_FALSE(b.Inside({0, 0}));
    // The points are not the lower left and upper right corners: the minimum (0, -5) takes x from
    // the first and y from the second, and the maximum (20, 10) the reverse.
    b.AddPoint({0, 10});
    b.AddPoint({20, -5});
    EXPECT_EQ(b.min, Vector2(0, -5));
    EXPECT_EQ(b.max, Vector2(20, 10));
    struct Case {
        Vector2 p;
        bool inside;
    };
    // The comparisons are strict on all four sides: (10, 10) lies on the top edge and is outside,
    // while (10, 0) is within both ranges.
    for (Case c : {Case{{10, 0}, true}, Case{{0, 0}, false}, Case{{20, 0}, false},
                   Case{{10, 10}, false}, Case{{10, -5}, false}, Case{{25, 0}, false}})
        EXPECT_EQ(b.Inside(c.p), c.inside) << c.p.x << ", " << c.p.y;
}

TEST_F(CustomGraphicsTest, LinksAreShownWithoutMarkersAndBoundedWhereTheyStand) {
    InteractiveText* t = MakeLinkText("Tap [here] now");
    // "Tap here now": ten glyphs, the spaces draw none.
    EXPECT_EQ(vh.currentVertCount(), 10 * 4);
    ASSERT_EQ(t->bounds().size(), 1u);
    const auto& chars = t->cachedTextGenerator().characters();
    // Twelve shown characters and one closing entry make 13, so the markers take no place in the
    // character list.
    ASSERT_EQ(chars.size(), std::string("Tap here now").size() + 1);
    const InteractiveText::Bounds2D& b = t->bounds()[0];
    // Indices count the shown text, without markers: T is 0, the first space 3, h 4, e 7 and the
    // next space 8. The left edge of that space is the right edge of the link.
    EXPECT_FLOAT_EQ(b.min.x, chars[4].cursorPos.x);  // the h
    EXPECT_FLOAT_EQ(b.max.x, chars[8].cursorPos.x);  // just past the e
    EXPECT_FLOAT_EQ(b.max.y, chars[4].cursorPos.y);  // the top of the line
    EXPECT_NEAR(b.max.y - b.min.y, TestFont()->LineHeight(30), 1e-3f);

    // The same line drawn without markers puts its glyphs exactly there.
    auto* plain = MakeLinkText("Tap here now");
    // Equal vertex counts show that the markers leave no empty quads behind.
    EXPECT_EQ(plain->cachedTextGenerator().verts().size(), t->cachedTextGenerator().verts().size());
    EXPECT_TRUE(plain->bounds().empty());
}

TEST_F(CustomGraphicsTest, AClickInsideALinkLogsItsTargetAndOthersLogNothing) {
    InteractiveText* t = MakeLinkText("[Terms] and [Privacy]");
    t->Links = {"https://example.org/terms", "https://example.org/privacy"};
    // The mesh is built again after the targets are set, so that the rectangles and the targets
    // belong to the same state.
    t->PopulateMesh(vh);
    ASSERT_EQ(t->bounds().size(), 2u);
    const InteractiveText::Bounds2D& second = t->bounds()[1];
    Vector2 middle = (second.min + second.max) * 0.5f;
    LogCapture log;
    Click(t, middle);
    // Its x is exactly the left edge, which counts as outside.
    Click(t, {second.min.x, middle.y});                                  // on the border
    Click(t, {(t->bounds()[0].max.x + second.min.x) * 0.5f, middle.y});  // " and "
    EXPECT_EQ(log.lines, std::vector<std::string>{"https://example.org/privacy"});

    // Fewer targets than links: the link without one reports nothing.
    t->Links.resize(1);
    Click(t, middle);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(CustomGraphicsTest, ClicksArriveThroughTheEventSystem) {
    InteractiveText* t = MakeLinkText("Read the [rules]");
    t->Links = {"rules"};
    t->PopulateMesh(vh);
    ASSERT_EQ(t->bounds().size(), 1u);
    // The middle of the link is turned into a screen point because Tap works on the screen and
    // must find the text by itself.
    Vector2 p = ScreenOf(t, (t->bounds()[0].min + t->bounds()[0].max) * 0.5f);
    LogCapture log;
    Tap(p);
    EXPECT_EQ(log.lines, std::vector<std::string>{"rules"});
}

TEST_F(CustomGraphicsTest, ATextThatDrawsNothingKeepsItsRectanglesAndNoFontDoesNothing) {
    InteractiveText* t = MakeLinkText("Go [there]");
    ASSERT_EQ(t->bounds().size(), 1u);
    // Only spaces are left between the markers, so no glyph is drawn and the rectangle from the
    // earlier text stays.
    t->text = "[   ]";
    t->PopulateMesh(vh);
    EXPECT_EQ(vh.currentVertCount(), 0);
    EXPECT_EQ(t->bounds().size(), 1u);
    t->font = nullptr;
    // Two links here would give two rectangles; the count staying at 1 shows that a text without a
    // font leaves its old ones alone.
    t->text = "[a] [b]";
    t->PopulateMesh(vh);
    EXPECT_EQ(vh.currentVertCount(), 0);
    EXPECT_EQ(t->bounds().size(), 1u);
}

TEST_F(CustomGraphicsTest, GradientCornersSitAroundThePivotWithTheirOwnColours) {
    struct Case {
        Vector2 pivot;
        Vector2 bottomLeft, topRight;
    };
    // The lower left corner is the size times the pivot, negated: for 100 by 50 and pivot (1, 0.5)
    // that is (-100, -25), and adding the size gives the upper right (0, 25).
    for (Case c : {Case{{0.5f, 0.5f}, {-50, -25}, {50, 25}}, Case{{0, 0}, {0, 0}, {100, 50}},
                   Case{{1, 0.5f}, {-100, -25}, {0, 25}}}) {
        auto* g = Make<GradientGraphic>({100, 50}, c.pivot);
        g->topLeftColor = Color::red();
        g->topRightColor = Color::green();
        g->bottomLeftColor = Color::blue();
        g->bottomRightColor = Color::black();
        // If this grey were multiplied in, red would come out at half strength and the exact
        // colour checks below would fail.
        g->color = {0.5f, 0.5f, 0.5f, 0.5f};  // not applied
        g->PopulateMesh(vh);
        ASSERT_EQ(vh.currentVertCount(), 4);
        const auto& v = vh.vertices();
        // The vertices run bottom left, bottom right, top left, top right, and the index list
        // relies on that order.
        EXPECT_EQ(v[0].position, Vector3(c.bottomLeft.x, c.bottomLeft.y, 0));
        EXPECT_EQ(v[1].position, Vector3(c.topRight.x, c.bottomLeft.y, 0));
        EXPECT_EQ(v[2].position, Vector3(c.bottomLeft.x, c.topRight.y, 0));
        EXPECT_EQ(v[3].position, Vector3(c.topRight.x, c.topRight.y, 0));
        EXPECT_EQ(v[0].color, Color::blue());
        EXPECT_EQ(v[1].color, Color::black());
        EXPECT_EQ(v[2].color, Color::red());
        EXPECT_EQ(v[3].color, Color::green());
        EXPECT_EQ(v[3].uv0, Vector2(0, 0));
        // Two triangles share the edge from top left to bottom right, and both run clockwise.
        EXPECT_EQ(vh.indices(), (std::vector<int>{0, 2, 1, 2, 3, 1}));
    }
}

TEST_F(CustomGraphicsTest, BothLoadFromSceneFiles) {
    // Both sets of types are registered before loading, since the loader finds components by the
    // type names in the text.
    RegisterUiTypes();
    game::RegisterGameUiTypes();
    const char* text = R"({ "objects": [ { "id": 1, "name": "Credits", "components": [
        { "type": "RectTransform", "fields": { "sizeDelta": [300, 60] } },
        { "type": "InteractiveText", "fields": { "text": "See [site]",
            "font": { "asset": "fonts/DejaVuSans" }, "Links": ["https://example.org"] } },
        { "type": "GradientGraphic", "fields": { "topLeftColor": [1, 0, 0, 1] } } ] } ] })";
    LoadResult r = SceneLoader::LoadText(text, "credits.scene.json", Scenes::Active());
    ASSERT_TRUE(r.ok()) << r.error;
    auto* link = r.roots.at(0)->GetComponent<InteractiveText>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Links, std::vector<std::string>{"https://example.org"});
    // The scene text does not set this field, so the marker keeps its default; the same goes for
    // the white corner below.
    EXPECT_EQ(link->linkStart, u'[');
    // The scene gives only an asset path, so a font here means that the path was resolved while
    // loading.
    EXPECT_NE(link->font.get(), nullptr);
    auto* gradient = r.roots.at(0)->GetComponent<GradientGraphic>();
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->topLeftColor, Color::red());
    EXPECT_EQ(gradient->bottomRightColor, Color::white());
    // Drops the font loaded for this scene so that it does not stay in the resource cache for
    // later tests.
    Resources::UnloadAll();
}

}  // namespace
