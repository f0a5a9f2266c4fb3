#include <filesystem>

#include "platform/core/game_object.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/screen.h"
#include "platform/render/sprite_renderer.h"
#include "render_fixture.h"

using namespace platform;

namespace {
const Color blueBg{0, 0, 1, 1};

Material* Solid(ShaderKind kind, Color c) {
    auto m = std::make_unique<Material>(kind);
    m->set_color(c);
    return PixelTest::Keep(std::move(m));
}

GameObject* Sun(Vector3 direction, LightShadows shadows = LightShadows::None) {
    GameObject* go = Scenes::Active().CreateObject("Sun");
    go->transform()->set_rotation(Quaternion::LookRotation(direction));
    auto* light = go->AddComponent<Light>();
    light->shadows = shadows;
    light->shadowStrength = 1;
    return go;
}

float Brightness(const Color& c) {
    return c.r + c.g + c.b;
}
}  // namespace

TEST_F(PixelTest, UnlitBoxCoversTheCentreAndLeavesTheCornersToTheBackground) {
    MakeCamera(blueBg);
    CreatePrimitive(PrimitiveType::Cube, Solid(ShaderKind::Unlit, Color::red()));
    Graphics::Render();
    EXPECT_TRUE(Near(Center(), Color::red()));
    EXPECT_TRUE(Near(At(0.02f, 0.02f), blueBg));
    EXPECT_TRUE(Near(At(0.98f, 0.98f), blueBg));
    // One world unit wide: a point 0.4 to the right is on it, 0.6 is past its edge.
    EXPECT_TRUE(Near(AtWorld({0.4f, 0, 0}), Color::red()));
    EXPECT_TRUE(Near(AtWorld({0.6f, 0, 0}), blueBg));
}

TEST_F(PixelTest, DisabledRendererAndCulledLayerDrawNothing) {
    Camera* cam = MakeCamera(blueBg);
    GameObject* box = CreatePrimitive(PrimitiveType::Cube, Solid(ShaderKind::Unlit, Color::red()));
    box->GetComponent<MeshRenderer>()->set_enabled(false);
    Graphics::Render();
    EXPECT_TRUE(Near(Center(), blueBg));
    box->GetComponent<MeshRenderer>()->set_enabled(true);
    box->layer = 5;
    cam->cullingMask = ~(1 << 5);
    Graphics::Render();
    EXPECT_TRUE(Near(Center(), blueBg));
}

TEST_F(PixelTest, LitBoxIsDarkerOnTheSideAwayFromTheLight) {
    MakeCamera(blueBg);
    GameObject* box = CreatePrimitive(PrimitiveType::Cube, Solid(ShaderKind::Lit, Color::white()));
    // Turned so the camera sees a face toward −X and a face toward +X.
    box->transform()->set_rotation(Quaternion::Euler(0, 45, 0));
    Sun({1, 0, 0.3f});
    Graphics::Render();
    Color lit = AtWorld({-0.3f, 0, 0}), dark = AtWorld({0.3f, 0, 0});
    EXPECT_GT(Brightness(lit), Brightness(dark) + 0.5f);
    // The dark face still gets the ambient light.
    Color a = RenderSettings::ambientLight;
    EXPECT_TRUE(Near(dark, a, 0.06f));
}

TEST_F(PixelTest, CasterShadowsTheFloorOnlyWhereItsShadowFalls) {
    MakeCamera(blueBg)->orthographicSize = 4;
    GameObject* floor =
        CreatePrimitive(PrimitiveType::Cube, Solid(ShaderKind::Lit, Color::white()));
    floor->transform()->set_localScale({10, 10, 0.2f});
    floor->transform()->set_position({0, 0, 0.1f});
    GameObject* box = CreatePrimitive(PrimitiveType::Cube, Solid(ShaderKind::Lit, Color::white()));
    box->transform()->set_localScale({0.5f, 0.5f, 0.5f});
    box->transform()->set_position({0, 0, -1.25f});
    // Slanted along +X: the shadow lands about 1.25 units to the right of the box.
    Sun({1, 0, 1}, LightShadows::Hard);
    Graphics::Render();
    Color shadowed = AtWorld({1.25f, 0, 0}), open = AtWorld({-1.25f, 0, 0});
    EXPECT_GT(Brightness(open), Brightness(shadowed) + 0.5f);

    box->GetComponent<MeshRenderer>()->castShadows = false;
    Graphics::Render();
    EXPECT_TRUE(Near(AtWorld({1.25f, 0, 0}), open, 0.03f));

    box->GetComponent<MeshRenderer>()->castShadows = true;
    floor->GetComponent<MeshRenderer>()->receiveShadows = false;
    Graphics::Render();
    EXPECT_TRUE(Near(AtWorld({1.25f, 0, 0}), open, 0.03f));
}

TEST_F(PixelTest, LineRendererDrawsItsColourAlongItsPositionsOnly) {
    MakeCamera(blueBg);
    GameObject* go = Scenes::Active().CreateObject("Line");
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositions({{-1.5f, 0, 0}, {0, 0, 0}, {0, 1.5f, 0}});
    line->set_widthMultiplier(0.2f);
    line->SetColor(Color::green());
    Graphics::Render();
    EXPECT_TRUE(Near(AtWorld({-0.75f, 0, 0}), Color::green()));
    EXPECT_TRUE(Near(AtWorld({0, 0.75f, 0}), Color::green()));
    EXPECT_TRUE(Near(AtWorld({-0.75f, 0.3f, 0}), blueBg));
    EXPECT_TRUE(Near(AtWorld({0.75f, 0, 0}), blueBg));
}

TEST_F(PixelTest, TransparentMaterialBlendsByAlphaAndDrawsNothingAtZero) {
    MakeCamera(blueBg);
    Material* glass = Solid(ShaderKind::Transparent, Color(1, 0, 0, 0));
    CreatePrimitive(PrimitiveType::Quad, glass);
    Graphics::Render();
    EXPECT_TRUE(Near(Center(), blueBg));
    glass->set_color({1, 0, 0, 0.5f});
    Graphics::Render();
    EXPECT_TRUE(Near(Center(), {0.5f, 0, 0.5f}));
}

TEST_F(PixelTest, TransparentObjectsBlendBackToFront) {
    MakeCamera(blueBg);
    GameObject* nearQuad =
        CreatePrimitive(PrimitiveType::Quad, Solid(ShaderKind::Transparent, {1, 0, 0, 0.5f}));
    nearQuad->transform()->set_position({0, 0, -1});
    CreatePrimitive(PrimitiveType::Quad, Solid(ShaderKind::Transparent, {0, 1, 0, 0.5f}));
    Graphics::Render();
    // Green over blue first, then red over that.
    EXPECT_TRUE(Near(Center(), {0.5f, 0.25f, 0.25f}));
}

TEST_F(PixelTest, SpriteRendererShowsItsTextureTintedAndFlipped) {
    MakeCamera(blueBg);
    Texture2D tex(2, 1);
    tex.SetPixel(0, 0, Color::red());
    tex.SetPixel(1, 0, Color::green());
    tex.filterMode = FilterMode::Point;
    tex.Apply();
    auto sprite = Sprite::Create(&tex, Rect(0, 0, 2, 1), {0.5f, 0.5f}, 1);  // 2 × 1 world units
    GameObject* go = Scenes::Active().CreateObject("Sprite");
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->set_sprite(sprite.get());
    Graphics::Render();
    EXPECT_TRUE(Near(AtWorld({-0.5f, 0, 0}), Color::red()));
    EXPECT_TRUE(Near(AtWorld({0.5f, 0, 0}), Color::green()));
    sr->flipX = true;
    sr->SetColor({1, 1, 1, 0.5f});
    Graphics::Render();
    EXPECT_TRUE(Near(AtWorld({-0.5f, 0, 0}), {0, 0.5f, 0.5f}));
}

TEST_F(PixelTest, CaptureFrameWritesThePngAtScreenSize) {
    MakeCamera(blueBg);
    CreatePrimitive(PrimitiveType::Cube, Solid(ShaderKind::Unlit, Color::red()));
    auto path = std::filesystem::temp_directory_path() / "ss_render_capture.png";
    ASSERT_TRUE(Graphics::CaptureFrame(path.string()));
    auto png = Texture2D::Load(path.string());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), Screen::width());
    EXPECT_EQ(png->height(), Screen::height());
    EXPECT_TRUE(Near(png->GetPixel(png->width() / 2, png->height() / 2), Color::red()));
    EXPECT_TRUE(Near(png->GetPixel(1, 1), blueBg));
    std::filesystem::remove(path);
    EXPECT_FALSE(Graphics::CaptureFrame("/nonexistent-dir/shot.png"));
}
