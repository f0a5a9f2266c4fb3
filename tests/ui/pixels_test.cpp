/*
 * Renders small UI scenes offscreen and reads pixels back to check what was drawn and where. Each
 * test builds elements on the fixture's overlay canvas, calls Graphics::Render and samples points
 * just inside and outside the expected edges, or counts the pixels that differ from the blue
 * background. Canvas units are pixels and y runs upwards, so an element at {0, 0} is centred on
 * pixel (90, 160). A change to an element shows only after another Render.
 */
#include "platform/render/graphics.h"
#include "platform/render/screen.h"
#include "platform/render/texture2d.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_renderer.h"
#include "tests/render/render_fixture.h"
#include "ui_fixture.h"

using namespace platform;

namespace {

const Color blueBg{0, 0, 1, 1};

// Offscreen frames of 180 × 320 with the UI drawn over a blue camera.
class UiPixelTest : public PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        // The base fixture may skip the test. Then gtest does not run the body, so the null canvas
        // is not used, but it still calls TearDown.
        if (IsSkipped()) return;
        UiRenderer::Install();
        MakeCamera(blueBg);
        canvas = MakeCanvas();
    }
    void TearDown() override {
        UiRenderer::Uninstall();
        PixelTest::TearDown();
    }
    static Color Pixel(int x, int y) { return Graphics::ReadPixel(x, y); }
    // Pixels in the box that are not the background.
    static int Inked(int x0, int y0, int x1, int y1) {
        // The upper bounds are exclusive, so a box from 10 to 170 is 160 pixels wide. The 0.1
        // tolerance leaves out pixels that barely differ from the background.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Near(Pixel(x, y), blueBg, 0.1f) ? 0 : 1;
        return n;
    }
    Canvas* canvas = nullptr;
};

TEST_F(UiPixelTest, AHalfFilledImageCoversHalfItsRectangle) {
    // 100 × 60 around the centre (90, 160): x 40..140.
    Image* bar = MakeImage(canvas, "Bar", {0, 0}, {100, 60});
    bar->color = Color::red();
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    // Half of 100 pixels fills x 40..90 from the left. The samples at 85 and 95 sit 5 pixels
    // either side of that edge.
    bar->set_fillAmount(0.5f);
    Graphics::Render();
    EXPECT_TRUE(Near(Pixel(45, 160), Color::red()));
    EXPECT_TRUE(Near(Pixel(85, 160), Color::red()));
    EXPECT_TRUE(Near(Pixel(95, 160), blueBg));
    EXPECT_TRUE(Near(Pixel(135, 160), blueBg));
    EXPECT_TRUE(Near(Pixel(45, 195), blueBg));  // above the bar
    EXPECT_GT(UiRenderer::drawCalls(), 0);
}

TEST_F(UiPixelTest, GroupAlphaBlendsAndATransparentGroupDrawsNothing) {
    RectTransform* panel = MakeRect(canvas, "Panel", {0, 0}, {180, 320});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    MakeImage(panel, "White", {0, 0}, {100, 100});
    group->alpha = 0.5f;
    Graphics::Render();
    // White at half alpha over blue: red and green are 0.5 × 1 + 0.5 × 0 = 0.5, blue is 0.5 + 0.5
    // = 1.
    EXPECT_TRUE(Near(Pixel(90, 160), {0.5f, 0.5f, 1}));
    group->alpha = 0;
    Graphics::Render();
    EXPECT_EQ(Inked(0, 0, 180, 320), 0);
    // A group at zero alpha is left out altogether, not blended in invisibly. The count covers the
    // latest frame alone, since the first Render did draw.
    EXPECT_EQ(UiRenderer::drawCalls(), 0);
}

TEST_F(UiPixelTest, TextDrawsGlyphPixelsInsideItsRectangle) {
    Text* label = MakeRect(canvas, "Label", {0, 0}, {160, 60})->gameObject()->AddComponent<Text>();
    label->font = TestFont();
    label->fontSize = 40;
    label->color = Color::white();
    label->alignment = TextAnchor::MiddleCenter;
    label->text = "HI";
    Graphics::Render();
    // The rectangle spans x 10..170, y 130..190.
    int inside = Inked(10, 130, 170, 190);
    EXPECT_GT(inside, 150);
    // The whole screen holds no more inked pixels than the rectangle does, so no glyph spills over
    // its edge.
    EXPECT_EQ(Inked(0, 0, 180, 320), inside);
    label->text = "";
    Graphics::Render();
    EXPECT_EQ(Inked(0, 0, 180, 320), 0);
}

TEST_F(UiPixelTest, MasksClipAndRawImagesShowTheirTextureRectangle) {
    RectTransform* view = MakeRect(canvas, "View", {0, 0}, {60, 60});
    view->gameObject()->AddComponent<RectMask2D>();
    Texture2D pair(2, 1);
    // Point sampling keeps the red texel from blending into the green one at u 0.5, where the
    // shown half begins.
    pair.filterMode = FilterMode::Point;
    pair.SetPixel(0, 0, Color::red());
    pair.SetPixel(1, 0, Color::green());
    pair.Apply();
    RawImage* picture =
        MakeRect(view, "Picture", {0, 0}, {160, 160})->gameObject()->AddComponent<RawImage>();
    picture->texture = &pair;
    picture->uvRect = {0.5f, 0, 0.5f, 1};  // the green half only
    Graphics::Render();
    // The view spans x 60..120 and y 130..190; the picture spans x 10..170 and y 80..240. These
    // two samples are near opposite corners of the view.
    EXPECT_TRUE(Near(Pixel(65, 135), Color::green()));
    EXPECT_TRUE(Near(Pixel(115, 185), Color::green()));
    EXPECT_TRUE(Near(Pixel(55, 160), blueBg));  // outside the view, inside the picture
    EXPECT_TRUE(Near(Pixel(90, 195), blueBg));
    // An exact count works because the mask's edges fall on whole pixels: all 3600 are covered and
    // none outside.
    EXPECT_EQ(Inked(0, 0, 180, 320), 60 * 60);
}

// A picture shown smaller than its texture is sampled from the texture's smaller levels, so
// fine detail averages out; shown larger, every texel is drawn (its full-size level alone).
TEST_F(UiPixelTest, PicturesAverageTheirDetailOnlyWhenShownSmallerThanTheirTexture) {
    Texture2D stripes(64, 64);  // one-texel red and green columns
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) stripes.SetPixel(x, y, x % 2 ? Color::green() : Color::red());
    stripes.Apply();
    RawImage* picture =
        MakeRect(canvas, "Picture", {0, 0}, {40, 40})->gameObject()->AddComponent<RawImage>();
    picture->texture = &stripes;
    // The gap between red and green is 1 on a pure stripe and 0 on an even mix. The largest gap is
    // kept, so a low result means that every sampled pixel is mixed. The row x 80..99 lies inside
    // the picture at both sizes.
    auto farthestFromMix = [] {  // along a row through the picture, centred on (90, 160)
        float most = 0;
        for (int x = 80; x < 100; ++x) {
            Color c = Pixel(x, 160);
            most = std::max(most, std::abs(c.r - c.g));
        }
        return most;
    };
    Graphics::Render();
    // At 40 pixels for 64 texels, each pixel covers 1.6 columns.
    EXPECT_LT(farthestFromMix(), 0.1f);
    picture->rectTransform()->set_sizeDelta({128, 128});
    Graphics::Render();
    // At 128 pixels each column is two pixels wide, so some pixel must lean clearly to one colour.
    EXPECT_GT(farthestFromMix(), 0.3f);
}

TEST_F(UiPixelTest, WorldSpaceCanvasesDrawThroughTheCameraUnderOverlays) {
    // The fixture camera shows 4 world units over 320 pixels: 80 pixels a unit.
    GameObject* go = Scenes::Active().CreateObject("Bubble");
    auto* rt = go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    rt->set_sizeDelta({1, 1});
    go->transform()->set_position({0.5f, 0, 0});
    go->AddComponent<Image>()->color = Color::green();
    // The bubble covers pixels x 90..170 and y 120..200, and this square x 130..150 within it. The
    // overlay canvas was made first, in SetUp, so it is on top because of its mode and not because
    // it came later.
    Image* hud = MakeImage(canvas, "Hud", {50, 0}, {20, 20});
    hud->color = Color::red();
    Graphics::Render();
    EXPECT_TRUE(Near(Pixel(110, 130), Color::green()));  // world (0.25, −0.375)
    EXPECT_TRUE(Near(Pixel(140, 160), Color::red()));    // the overlay on top
    EXPECT_TRUE(Near(Pixel(60, 160), blueBg));           // world (−0.375, 0)
}

}  // namespace
