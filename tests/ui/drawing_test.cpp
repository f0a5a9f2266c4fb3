/*
 * Checks what the UI draws without putting anything on a screen, by reading the meshes it builds.
 * The image and text tests fill a VertexHelper through PopulateMesh and measure its triangles,
 * texture coordinates and colours. The renderer tests build whole canvases and look at batches,
 * clips and the number of graphics drawn. The text tests also read the layout's lines and cursor
 * positions, and the font tests make the glyph atlas grow and check that earlier glyphs and
 * layouts stay right.
 */
#include <cmath>
#include <memory>

#include "platform/render/sprite.h"
#include "platform/render/texture2d.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/text.h"
#include "platform/ui/text_generator.h"
#include "platform/ui/ui_renderer.h"
#include "platform/ui/vertex_helper.h"
#include "ui_fixture.h"

using namespace platform;

namespace {

// Adds up the triangles by half the cross product of two edges. The absolute value makes winding
// irrelevant, but overlapping triangles count twice, so a mesh that covers a spot two times shows
// up as too large.
float Area(const VertexHelper& vh) {
    float area = 0;
    const auto& v = vh.vertices();
    const auto& ix = vh.indices();
    for (size_t i = 0; i + 2 < ix.size(); i += 3) {
        Vector3 a = v[static_cast<size_t>(ix[i])].position,
                b = v[static_cast<size_t>(ix[i + 1])].position,
                c = v[static_cast<size_t>(ix[i + 2])].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

Rect Bounds(const VertexHelper& vh) {
    Rect r;
    for (size_t i = 0; i < vh.vertices().size(); ++i) {
        Vector3 p = vh.vertices()[i].position;
        // The first vertex starts the box, so the origin is not drawn into it; an empty mesh gives
        // the default Rect.
        r = i == 0 ? Rect(p.x, p.y, 0, 0)
                   : Rect::MinMaxRect(std::min(r.xMin(), p.x), std::min(r.yMin(), p.y),
                                      std::max(r.xMax(), p.x), std::max(r.yMax(), p.y));
    }
    return r;
}

TEST_F(UiTest, FilledImagesCoverTheirShareOfTheRectangle) {
    struct Case {
        const char* name;
        ImageType type;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float area;  // of the 200 × 100 rectangle
        Rect bounds;
    };
    // The pivot is in the middle, so x runs from -100 to 100 and y from -50 to 50. A quarter
    // filled from the right is 50 wide and starts at x = 50; 0.4 from the top is 40 high and
    // starts at y = 10.
    const Rect whole(-100, -50, 200, 100);
    const Case cases[] = {
        {"simple ignores the fill", ImageType::Simple, FillMethod::Horizontal, 0, true, 0.3f, 20000,
         whole},
        {"from the left",
         ImageType::Filled,
         FillMethod::Horizontal,
         0,
         true,
         0.5f,
         10000,
         {-100, -50, 100, 100}},
        {"from the right",
         ImageType::Filled,
         FillMethod::Horizontal,
         1,
         true,
         0.25f,
         5000,
         {50, -50, 50, 100}},
        {"from the top",
         ImageType::Filled,
         FillMethod::Vertical,
         1,
         true,
         0.4f,
         8000,
         {-100, 10, 200, 40}},
        {"empty", ImageType::Filled, FillMethod::Vertical, 0, true, 0, 0, {}},
        {"radial quarter clockwise from the bottom",
         ImageType::Filled,
         FillMethod::Radial360,
         0,
         true,
         0.25f,
         5000,
         {-100, -50, 100, 50}},
        {"radial quarter anticlockwise from the bottom",
         ImageType::Filled,
         FillMethod::Radial360,
         0,
         false,
         0.25f,
         5000,
         {0, -50, 100, 50}},
        {"radial half from the top",
         ImageType::Filled,
         FillMethod::Radial360,
         2,
         true,
         0.5f,
         10000,
         {0, -50, 100, 100}},
        {"radial full", ImageType::Filled, FillMethod::Radial360, 0, true, 1, 20000, whole},
    };
    Canvas* canvas = MakeCanvas();
    Image* image = MakeImage(canvas, "Bar", {0, 0}, {200, 100});
    // Shared by all the cases, so PopulateMesh has to empty it first, or the areas would pile up
    // from case to case.
    VertexHelper vh;
    for (const Case& c : cases) {
        image->type = c.type;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->set_fillAmount(c.amount);
        image->PopulateMesh(vh);
        EXPECT_NEAR(Area(vh), c.area, 0.5f) << c.name;
        // With nothing drawn there is no box to compare.
        if (c.area == 0) continue;
        Rect b = Bounds(vh);
        EXPECT_NEAR(b.x, c.bounds.x, 1e-3f) << c.name;
        EXPECT_NEAR(b.y, c.bounds.y, 1e-3f) << c.name;
        EXPECT_NEAR(b.width, c.bounds.width, 1e-3f) << c.name;
        EXPECT_NEAR(b.height, c.bounds.height, 1e-3f) << c.name;
    }
    image->set_fillAmount(3);  // a file may give more; it is held at 1
    EXPECT_EQ(image->fillAmount(), 1);
}

TEST_F(UiTest, SpriteAndTextureRectanglesBecomeTextureCoordinates) {
    Texture2D sheet(64, 32);
    // The right half of the sheet, so u runs from 0.5 to 1. A fill of one half from the left stops
    // at 0.75.
    auto sprite = Sprite::Create(&sheet, Rect(32, 0, 32, 32));
    Canvas* canvas = MakeCanvas();
    Image* image = MakeImage(canvas, "Icon", {0, 0}, {100, 100});
    image->sprite = sprite.get();
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Horizontal;
    image->set_fillAmount(0.5f);
    VertexHelper vh;
    image->PopulateMesh(vh);
    ASSERT_EQ(vh.currentVertCount(), 4);
    EXPECT_EQ(image->mainTexture(), &sheet);
    // Vertex 0 is the lower left corner of the quad and vertex 2 the upper right, so these two
    // give the whole texture rectangle.
    EXPECT_EQ(vh.vertices()[0].uv0, Vector2(0.5f, 0));
    EXPECT_EQ(vh.vertices()[2].uv0, Vector2(0.75f, 1));

    RawImage* raw =
        MakeRect(canvas, "Picture", {0, 0}, {100, 100})->gameObject()->AddComponent<RawImage>();
    raw->uvRect = {0.25f, 0.5f, 0.5f, 0.25f};
    raw->PopulateMesh(vh);
    // No texture was set, and the shared white one stands in so that the colour alone shows.
    EXPECT_EQ(raw->mainTexture(), Texture2D::whiteTexture());
    EXPECT_EQ(vh.vertices()[0].uv0, Vector2(0.25f, 0.5f));
    EXPECT_EQ(vh.vertices()[2].uv0, Vector2(0.75f, 0.75f));

    // Preserving the aspect fits the square sprite into the wide rectangle around the pivot.
    image->type = ImageType::Simple;
    image->preserveAspect = true;
    image->rectTransform()->set_sizeDelta({200, 100});
    image->PopulateMesh(vh);
    Rect b = Bounds(vh);
    // The height of 100 limits the square, so it covers x from -50 to 50 instead of the full -100
    // to 100.
    EXPECT_NEAR(b.x, -50, 1e-3f);
    EXPECT_NEAR(b.width, 100, 1e-3f);
}

TEST_F(UiTest, GroupsFadeTheirGraphicsAndFadedOutOrClippedOnesAreLeftOut) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect(canvas, "Panel", {0, 0}, {400, 400});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    Image* image = MakeImage(panel, "Image", {0, 0}, {100, 100});
    image->color = {1, 0, 0, 0.8f};
    RectTransform* view = MakeRect(canvas, "View", {0, 300}, {200, 100});
    view->gameObject()->AddComponent<RectMask2D>();
    MakeImage(view, "Inside", {0, 0}, {50, 50});
    MakeImage(view, "Outside", {0, 300}, {50, 50});

    UiCanvasMesh mesh;
    UiRenderer::Build(*canvas, mesh);
    EXPECT_EQ(mesh.graphics, 2);  // the image and the one row inside the view
    ASSERT_FALSE(mesh.colors.empty());
    // The group's alpha multiplies the image's own: 0.5 × 0.8 = 0.4.
    EXPECT_NEAR(mesh.colors[0].a, 0.4f, 1e-5f);
    // The image reaches 50 to each side of the canvas centre, which puts that centre at (360,
    // 640). The view's clip follows from it: 360 - 100 = 260 and 640 + 300 - 50 = 890.
    EXPECT_EQ(mesh.positions[0], Vector3(310, 590, 0));  // overlay units are screen pixels
    ASSERT_EQ(mesh.batches.size(), 2u);                  // the clip starts a batch of its own
    EXPECT_FALSE(mesh.batches[0].clipped);
    EXPECT_TRUE(mesh.batches[1].clipped);
    EXPECT_EQ(mesh.batches[1].clip, Rect(260, 890, 200, 100));

    // At alpha 0 the panel's image is dropped from the mesh altogether, leaving only the one
    // inside the view. Below, the alpha is back at 1 and disabling the image has the same effect.
    group->alpha = 0;
    UiRenderer::Build(*canvas, mesh);
    EXPECT_EQ(mesh.graphics, 1);
    image->set_enabled(false);
    group->alpha = 1;
    UiRenderer::Build(*canvas, mesh);
    EXPECT_EQ(mesh.graphics, 1);
}

TEST_F(UiTest, GraphicsShareADrawUntilTheTextureChanges) {
    Canvas* canvas = MakeCanvas();
    MakeImage(canvas, "A", {0, 0}, {10, 10});
    MakeImage(canvas, "B", {20, 0}, {10, 10});
    Text* label = MakeRect(canvas, "Label", {0, 50}, {200, 50})->gameObject()->AddComponent<Text>();
    label->font = TestFont();
    label->text = "Hi";
    // Has the same white texture as A and B, but comes after the label. Joining it to their batch
    // would change the drawing order, so it needs a third.
    MakeImage(canvas, "C", {40, 0}, {10, 10});
    std::vector<UiCanvasMesh> meshes;
    UiRenderer::Build(meshes);
    ASSERT_EQ(meshes.size(), 1u);
    ASSERT_EQ(meshes[0].batches.size(), 3u);
    // Two images of two triangles each: 2 × 6 = 12 indices in one draw.
    EXPECT_EQ(meshes[0].batches[0].indexCount, 12);
    EXPECT_EQ(meshes[0].batches[1].texture, TestFont()->atlas());
    EXPECT_EQ(meshes[0].batches[2].texture, Texture2D::whiteTexture());
}

// A title that grows a fresh glyph atlas, drawn after a label laid out on the smaller atlas: the
// frame must not show the label through the rectangles of before (other glyphs' ink), which a
// screenshot, the one frame drawn, kept.
TEST_F(UiTest, TextLaidOutBeforeTheGlyphAtlasGrowsIsDrawnFromTheGrownAtlas) {
    std::string error;
    auto font = Font::Load(SS_ASSET_DIR "/fonts/DejaVuSans.ttf", error);
    ASSERT_TRUE(font) << error;
    Canvas* canvas = MakeCanvas();
    Text* label = MakeRect(canvas, "Label", {0, 0}, {400, 100})->gameObject()->AddComponent<Text>();
    label->font = font.get();
    label->text = "LEVEL 2";
    label->fontSize = 20;
    Text* title =
        MakeRect(canvas, "Title", {0, 0}, {6000, 400})->gameObject()->AddComponent<Text>();
    title->font = font.get();
    title->text = "ELIMINATE THE CREW";
    title->fontSize = 200;
    std::vector<UiCanvasMesh> first, again;
    UiRenderer::Build(first);
    // Without growth the comparison below would pass for nothing.
    ASSERT_GT(font->atlasSize(), Font::kFirstAtlasSize);
    UiRenderer::Build(again);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(again.size(), 1u);
    // The second build lays everything out on the grown atlas. Equal coordinates mean the first
    // build had already redone the label after the title made the atlas grow.
    EXPECT_EQ(first[0].uvs, again[0].uvs);
}

class TextLayoutTest : public UiTest {
protected:
    Text* MakeText(const std::string& s, Vector2 size, int fontSize = 20) {
        Text* t = MakeRect(MakeCanvas(), "Text", {0, 0}, size)->gameObject()->AddComponent<Text>();
        t->font = TestFont();
        t->fontSize = fontSize;
        t->text = s;
        return t;
    }
    // PopulateMesh runs the layout and leaves the quads in `vh`; the generator then tells about
    // lines and characters. It belongs to the text, so copy out numbers that must outlive the next
    // layout.
    const TextGenerator& Layout(Text* t) {
        t->PopulateMesh(vh);
        return t->cachedTextGenerator();
    }
    VertexHelper vh;
};

TEST_F(TextLayoutTest, GlyphsRunLeftToRightAndLinesTopToBottom) {
    Text* t = MakeText("AB C\n<size=40>D</size>", {400, 200});
    const TextGenerator& g = Layout(t);
    EXPECT_EQ(vh.currentVertCount(), 4 * 4);  // the space draws nothing
    ASSERT_EQ(g.lines().size(), 2u);
    EXPECT_GT(g.lines()[1].height, g.lines()[0].height * 1.5f);
    const auto& ch = g.characters();
    // There is one entry for each byte of the text, tags included, and one more for the end, so
    // positions in the string index straight into it.
    ASSERT_EQ(ch.size(), t->text.size() + 1);
    EXPECT_NEAR(ch[0].cursorPos.x, -200, 1e-3f);  // upper left of the rectangle
    EXPECT_NEAR(ch[0].cursorPos.y, 100, 1e-3f);
    EXPECT_GT(ch[1].cursorPos.x, ch[0].cursorPos.x);
    EXPECT_NEAR(ch[1].cursorPos.x, ch[0].cursorPos.x + ch[0].charWidth, 1);
    // The tag's bytes stand where the D starts, at the start of the second line.
    size_t d = t->text.find('D');
    EXPECT_EQ(ch[d - 1].cursorPos, ch[d].cursorPos);
    EXPECT_NEAR(ch[d].cursorPos.x, -200, 1e-3f);
    // The second line starts one first-line height below the top edge at 100.
    EXPECT_NEAR(ch[d].cursorPos.y, 100 - g.lines()[0].height, 1e-3f);
    // Every glyph lies inside its line.
    Rect b = Bounds(vh);
    EXPECT_GE(b.yMax(), 100 - g.lines()[0].height);
    EXPECT_LE(b.yMax(), 100);
    EXPECT_GE(b.yMin(), 100 - g.lines()[0].height - g.lines()[1].height);
}

TEST_F(TextLayoutTest, TagColoursFadeWithTheTextAndBadTagsShowAsWritten) {
    Text* t = MakeText("<color=#ff000080>R</color>G<bogus>", {400, 100});
    t->color = {0, 1, 0, 0.5f};
    Layout(t);
    ASSERT_EQ(vh.currentVertCount(), 4 * 9);  // R, G and the seven characters of <bogus>
    // The tag's alpha 0x80 is 128/255, and the text's own 0.5 multiplies it to about 0.25. Each
    // glyph has four vertices, so vertex 4 is the first of the G, which has the plain text colour.
    EXPECT_EQ(vh.vertices()[0].color, Color(1, 0, 0, 128.0f / 255 * 0.5f));
    EXPECT_EQ(vh.vertices()[4].color, t->color);
}

TEST_F(TextLayoutTest, WordsWrapAlignAndLinesThatDoNotFitAreCut) {
    Text* t = MakeText("Tap here now", {400, 200});
    float oneLine = Layout(t).lines()[0].height;
    float width = Layout(t).rectExtents().width;
    // The width is measured on one line first, then cut to 80 percent, so the text has to wrap
    // whatever the font's metrics are.
    t->rectTransform()->set_sizeDelta({width * 0.8f, 200});
    const TextGenerator& g = Layout(t);
    ASSERT_EQ(g.lines().size(), 2u);
    // "Tap here " is nine characters long, so the second line starts at index 9.
    EXPECT_EQ(g.lines()[1].startCharIdx, 9);  // "now" moved down whole
    EXPECT_NEAR(g.characters()[9].cursorPos.x, g.characters()[0].cursorPos.x, 1e-3f);

    // Centred both ways: the block sits in the middle of the rectangle.
    t->alignment = TextAnchor::MiddleCenter;
    t->rectTransform()->set_sizeDelta({400, 200});
    Rect e = Layout(t).rectExtents();
    EXPECT_NEAR(e.center().x, 0, 1);
    EXPECT_NEAR(e.center().y, 0, 1e-3f);

    // Too low for a second line: it is cut, unless the text may overflow.
    t->text = "LEVEL 3\nCOMPLETED";
    t->rectTransform()->set_sizeDelta({400, oneLine * 1.5f});
    // One and a half line heights hold only the first line: the seven characters of "LEVEL 3" and
    // its line break make 8.
    EXPECT_EQ(Layout(t).characterCountVisible(), 8);
    int cutVerts = vh.currentVertCount();
    t->verticalOverflow = VerticalWrapMode::Overflow;
    Layout(t);
    EXPECT_GT(vh.currentVertCount(), cutVerts);
}

TEST(FontAtlasTest, TheAtlasGrowsWhenFullKeepingTheGlyphsAlreadyInIt) {
    std::string error;
    auto font = Font::Load(SS_ASSET_DIR "/fonts/DejaVuSans.ttf", error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->atlasSize(), Font::kFirstAtlasSize);
    // Taken as a copy, so the old rectangle is still there to compare after the growth has changed
    // the font's own entry.
    Font::Glyph a = *font->GetGlyph('A', 40, false, false);
    auto inkOf = [&](const Font::Glyph& g) {  // the glyph's pixels, read through its rectangle
        std::vector<float> ink;
        // Texture coordinates are fractions of the current atlas side, so multiplying by it gives
        // pixels; the 0.5 rounds to the nearest one.
        int size = font->atlasSize();
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                ink.push_back(font->atlas()
                                  ->GetPixel(static_cast<int>(g.uv.x * size + 0.5f) + x,
                                             static_cast<int>(g.uv.y * size + 0.5f) + y)
                                  .a);
        return ink;
    };
    std::vector<float> ink = inkOf(a);
    uint64_t version = font->atlasVersion();
    // Twenty-five letters at size 120 are more than the first atlas can hold.
    for (char c = 'B'; c <= 'Z'; ++c) font->GetGlyph(static_cast<uint32_t>(c), 120, false, false);
    EXPECT_GT(font->atlasSize(), Font::kFirstAtlasSize);
    EXPECT_LE(font->atlasSize(), Font::kAtlasSize);
    EXPECT_EQ(font->atlas()->width(), font->atlasSize());
    EXPECT_NE(font->atlasVersion(), version);  // text laid out before must be laid out again
    const Font::Glyph& moved = *font->GetGlyph('A', 40, false, false);
    float shrink =
        static_cast<float>(Font::kFirstAtlasSize) / static_cast<float>(font->atlasSize());
    // Glyphs keep their pixel position while the side grows, so the fractions shrink in
    // proportion: with a doubled side, 0.5 becomes 0.25.
    EXPECT_FLOAT_EQ(moved.uv.x, a.uv.x * shrink);
    EXPECT_FLOAT_EQ(moved.uv.width, a.uv.width * shrink);
    // Same pixels read through the new rectangle and size, which shows that the ink was carried
    // over along with the coordinates.
    EXPECT_EQ(inkOf(moved), ink);
}

TEST_F(TextLayoutTest, WithoutAFontNothingIsDrawnAndScaledCanvasesDrawSharpGlyphs) {
    Text* t = MakeText("Hello", {400, 100});
    t->font = nullptr;
    Layout(t);
    EXPECT_EQ(vh.currentVertCount(), 0);

    // On a canvas scaled by 2, glyphs are made at twice the size and come back in units.
    Screen::SetResolution(1440, 2560, false);
    t->font = TestFont();
    t->text = "H";
    t->fontSize = 30;
    t->transform()->root()->gameObject()->AddComponent<CanvasScaler>();
    // Applies the scale of the scaler just added, without waiting for a frame; pixelsPerUnit is
    // read right after.
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(t->pixelsPerUnit(), 2);
    Layout(t);
    Rect unitBox = Bounds(vh);
    // Size 30 on a canvas scaled by 2 is drawn from the glyph of size 60, and its pixel height is
    // halved to get back to units.
    float glyphPixels = TestFont()->GetGlyph('H', 60, false, false)->height;
    EXPECT_NEAR(unitBox.height, glyphPixels / 2, 1e-3f);
}

}  // namespace
