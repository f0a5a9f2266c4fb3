/*
 * Builds small scenes, draws them into the suite's 180 by 320 frame and compares the colours read
 * back at chosen points. Most tests go the same way: make a camera, add objects with kept
 * materials, render, sample through Center, At or AtWorld, then change one setting and render
 * again, so that the second frame differs from the first for a single reason. Near allows a small
 * error per comparison, while shadow and light tests compare brightness sums with a wide margin.
 * Overlays, debug sources and the graphics hook go in and out within the test that needs them.
 */
#include <SDL.h>

#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/debug_draw.h"
#include "platform/render/gl.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/screen.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "render_fixture.h"

using namespace platform;

namespace {
// Pure blue shares no channel with the red and green used for objects, so a blend shows how much
// background came through: half red over it reads (0.5, 0, 0.5).
const Color blueBg{0, 0, 1, 1};

// Keep takes ownership, so callers get a plain pointer they may hand to a renderer and go on
// changing between renders.
Material* Solid(ShaderKind kind, Color c) {
    auto m = std::make_unique<Material>(kind);
    m->set_color(c);
    return PixelTest::Keep(std::move(m));
}

// The direction is the way the light travels, not where it comes from: (1, 0, 0) lights faces that
// look toward −X. Full shadow strength gives the brightness checks their wide margin.
GameObject* Sun(Vector3 direction, LightShadows shadows = LightShadows::None) {
    GameObject* go = Scenes::Active().CreateObject("Sun");
    go->transform()->set_rotation(Quaternion::LookRotation(direction));
    auto* light = go->AddComponent<Light>();
    light->shadows = shadows;
    light->shadowStrength = 1;
    return go;
}

// Two texels, red on the left and green on the right, sampled without blending.
std::unique_ptr<Texture2D> RedGreenTexture() {
    // The caller owns the texture, while materials and sprites get only the raw pointer, so it has
    // to stay alive through the last render that samples it.
    auto tex = std::make_unique<Texture2D>(2, 1);
    tex->SetPixel(0, 0, Color::red());
    tex->SetPixel(1, 0, Color::green());
    // Texel centres sit at u 0.25 and 0.75, so linear filtering would give three parts red to one
    // part green at u 0.375, far outside Near's tolerance.
    tex->filterMode = FilterMode::Point;
    tex->Apply();
    return tex;
}

// Alpha is left out, so channels from 0 to 1 give a sum from 0 to 3; the 0.5 margins in the tests
// are measured on that scale.
float Brightness(const Color& c) {
    return c.r + c.g + c.b;
}

// A white floor at Z 0 under an 8-unit-tall orthographic view and a half-unit white box at
// `boxAt` above it.
std::pair<GameObject*, GameObject*> ShadowStage(Vector3 boxAt) {
    // The size is half the height of the view, and the width follows the frame's shape: 8 × 180 /
    // 320 = 4.5 units.
    PixelTest::MakeCamera(blueBg)->orthographicSize = 4;
    GameObject* floor =
        CreatePrimitive(PrimitiveType::Cube, Solid(ShaderKind::Lit, Color::white()));
    // A thickness of 0.2 centred at Z 0.1 puts the face toward the camera exactly at Z 0, so
    // AtWorld points with Z 0 lie on the floor's surface. At 12 by 10 it overfills the 4.5 by 8
    // view.
    floor->transform()->set_localScale({12, 10, 0.2f});
    floor->transform()->set_position({0, 0, 0.1f});
    GameObject* box = CreatePrimitive(PrimitiveType::Cube, Solid(ShaderKind::Lit, Color::white()));
    box->transform()->set_localScale({0.5f, 0.5f, 0.5f});
    box->transform()->set_position(boxAt);
    return {floor, box};
}
}  // namespace

TEST_F(PixelTest, UnlitBoxCoversTheCentreAndLeavesTheCornersToTheBackground) {
    MakeCamera(blueBg);
    CreatePrimitive(PrimitiveType::Cube, Solid(ShaderKind::Unlit, Color::red()));
    Graphics::Render();
    EXPECT_TRUE(Near(Center(), Color::red()));
    // The view is 4 units tall and 2.25 wide here, so 0.02 of the width is x −1.08, well past the
    // cube's edge at −0.5.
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
    // Enabling the renderer again leaves the layer mask as the sole reason for the second empty
    // frame. The mask clears bit 5 and keeps the other layers.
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
    // The visible faces have normals of about (−0.71, 0, −0.71) and (0.71, 0, −0.71). Against this
    // light their cosines are about 0.88 and −0.47, so direct light reaches the left face and
    // misses the right one.
    Sun({1, 0, 0.3f});
    Graphics::Render();
    // Turned by 45 degrees the cube reaches x ±0.71, so both points are well inside their faces.
    Color lit = AtWorld({-0.3f, 0, 0}), dark = AtWorld({0.3f, 0, 0});
    EXPECT_GT(Brightness(lit), Brightness(dark) + 0.5f);
    // The dark face still gets the ambient light.
    Color a = RenderSettings::ambientLight;
    EXPECT_TRUE(Near(dark, a, 0.06f));
}

TEST_F(PixelTest, CasterShadowsTheFloorOnlyWhereItsShadowFalls) {
    // The box's centre is 1.25 in front of the floor and the light moves one unit in X for each
    // unit in Z, so the shadow is centred at 0 + 1.25. The box itself covers x −0.25 to 0.25,
    // which leaves both sample points on bare floor.
    auto [floor, box] = ShadowStage({0, 0, -1.25f});
    // Slanted along +X: the shadow lands about 1.25 units to the right of the box.
    Sun({1, 0, 1}, LightShadows::Hard);
    Graphics::Render();
    Color shadowed = AtWorld({1.25f, 0, 0}), open = AtWorld({-1.25f, 0, 0});
    EXPECT_GT(Brightness(open), Brightness(shadowed) + 0.5f);

    box->GetComponent<MeshRenderer>()->castShadows = false;
    Graphics::Render();
    EXPECT_TRUE(Near(AtWorld({1.25f, 0, 0}), open, 0.03f));

    // Casting has to be back on before the floor stops receiving, or the last frame would match
    // the open floor for the same reason as the one before.
    box->GetComponent<MeshRenderer>()->castShadows = true;
    floor->GetComponent<MeshRenderer>()->receiveShadows = false;
    Graphics::Render();
    EXPECT_TRUE(Near(AtWorld({1.25f, 0, 0}), open, 0.03f));
}

TEST_F(PixelTest, ShadowLeavesWithItsCasterAfterABlendedFrame) {
    GameObject* box = ShadowStage({0, 0, -1.25f}).second;
    // Blended things draw last, with depth writes off, as every real frame ends.
    CreatePrimitive(PrimitiveType::Quad, Solid(ShaderKind::Transparent, {1, 1, 1, 0.1f}))
        ->transform()
        ->set_position({0, -3, -0.5f});
    Sun({1, 0, 1}, LightShadows::Hard);
    Graphics::Render();
    // The floor is flat and the light has one direction, so unshadowed floor has the same colour
    // throughout. This point stays clear of the shadow in both frames and serves as the reference
    // for each.
    Color open = AtWorld({-1.25f, 1, 0});
    EXPECT_GT(Brightness(open), Brightness(AtWorld({1.25f, 0, 0})) + 0.5f);
    box->transform()->set_position({0, 2, -1.25f});
    // glClear leaves depth alone while depth writes are masked off. If the mask from the blended
    // quad carried over into this frame's shadow pass, the old caster would stay in the map and x
    // 1.25, y 0 would still be dark.
    Graphics::Render();
    EXPECT_TRUE(Near(AtWorld({1.25f, 0, 0}), open, 0.03f));
    EXPECT_GT(Brightness(open), Brightness(AtWorld({1.25f, 2, 0})) + 0.5f);
}

TEST_F(PixelTest, CasterOutsideTheViewIsNotDrawnButStillShadowsWhatIsInIt) {
    // The view is 4.5 wide: x from −2.25 to 2.25.
    GameObject* box = ShadowStage({-3, 0, -1.25f}).second;
    Sun({1, 0, 1}, LightShadows::Hard);
    Graphics::Render();
    int drawn = Graphics::drawCalls();
    // The box spans x −3.25 to −2.75, just outside the view, and its shadow is centred at −3 +
    // 1.25 = −1.75, inside it.
    EXPECT_GT(Brightness(AtWorld({1.5f, 0, 0})), Brightness(AtWorld({-1.75f, 0, 0})) + 0.5f);
    box->transform()->set_position({0, 3, -1.25f});  // in view, its shadow off to the side
    Graphics::Render();
    // The count is for one frame and includes draws into the shadow map. The box goes into the map
    // both times, so the one extra call is its draw into the view.
    EXPECT_EQ(Graphics::drawCalls(), drawn + 1);
}

TEST_F(PixelTest, ACasterWhoseShadowFallsOutOfViewIsLeftOutOfTheShadowMap) {
    // Off the view's right edge (2.25), its shadow further right still.
    GameObject* box = ShadowStage({3.5f, 0, -1.25f}).second;
    // The light carries a shadow 1.25 to the right: from 3.5 it lands at 4.75, out of view, and
    // from −3 at −1.75, in view.
    Sun({1, 0, 1}, LightShadows::Hard);
    Graphics::Render();
    int drawn = Graphics::drawCalls();                // the floor, into the map and into the view
    box->transform()->set_position({-3, 0, -1.25f});  // off the left edge, its shadow in view
    Graphics::Render();
    // At x −3 the box is still not drawn into the view, so the extra call is its draw into the
    // shadow map.
    EXPECT_EQ(Graphics::drawCalls(), drawn + 1);
    EXPECT_GT(Brightness(AtWorld({1.5f, 0, 0})), Brightness(AtWorld({-1.75f, 0, 0})) + 0.5f);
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
    // A width of 0.2 reaches 0.1 to either side, so 0.3 above the line is background. The next
    // point lies where the first segment would run on if it did not stop at the corner.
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
    // Half of (1, 0, 0) over half of (0, 0, 1). The material was changed in place, so the new
    // alpha has to be picked up without making the quad again.
    EXPECT_TRUE(Near(Center(), {0.5f, 0, 0.5f}));
}

TEST_F(PixelTest, TransparentObjectsBlendBackToFront) {
    MakeCamera(blueBg);
    // The nearer quad is made first on purpose: drawing in creation order would put green on top
    // and give (0.25, 0.5, 0.25) instead.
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
    auto tex = RedGreenTexture();
    auto sprite =
        Sprite::Create(tex.get(), Rect(0, 0, 2, 1), {0.5f, 0.5f}, 1);  // 2 × 1 world units
    GameObject* go = Scenes::Active().CreateObject("Sprite");
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->set_sprite(sprite.get());
    Graphics::Render();
    EXPECT_TRUE(Near(AtWorld({-0.5f, 0, 0}), Color::red()));
    EXPECT_TRUE(Near(AtWorld({0.5f, 0, 0}), Color::green()));
    sr->flipX = true;
    sr->SetColor({1, 1, 1, 0.5f});
    Graphics::Render();
    // The flip brings the green texel to the left, and the tint's alpha lays half of it over blue:
    // (0, 0.5, 0) + (0, 0, 0.5).
    EXPECT_TRUE(Near(AtWorld({-0.5f, 0, 0}), {0, 0.5f, 0.5f}));
}

TEST_F(PixelTest, CaptureFrameWritesThePngAtScreenSize) {
    MakeCamera(blueBg);
    CreatePrimitive(PrimitiveType::Cube, Solid(ShaderKind::Unlit, Color::red()));
    auto path = std::filesystem::temp_directory_path() / "ss_render_capture.png";
    // No Render call comes before this, so the capture has to draw the frame itself.
    ASSERT_TRUE(Graphics::CaptureFrame(path.string()));
    auto png = Texture2D::Load(path.string());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), Screen::width());
    EXPECT_EQ(png->height(), Screen::height());
    EXPECT_TRUE(Near(png->GetPixel(png->width() / 2, png->height() / 2), Color::red()));
    EXPECT_TRUE(Near(png->GetPixel(1, 1), blueBg));
    std::filesystem::remove(path);
    // A file that cannot be written is reported through the return value.
    EXPECT_FALSE(Graphics::CaptureFrame("/nonexistent-dir/shot.png"));
}

TEST_F(PixelTest, MainTextureScaleAndOffsetMoveTheTextureAcrossTheSurface) {
    MakeCamera(blueBg);
    auto tex = RedGreenTexture();
    Material* m = Solid(ShaderKind::Unlit, Color::white());
    m->set_mainTexture(tex.get());
    CreatePrimitive(PrimitiveType::Quad, m);
    struct Case {
        Vector2 scale, offset;
        Color left, midLeft, midRight;  // at x −0.375, −0.125, 0.125
    };
    // The quad runs from x −0.5 to 0.5, so u is x + 0.5, then times scale plus offset, wrapped to
    // 0..1; below 0.5 is red. The three points start at u 0.125, 0.375 and 0.625. An offset of 0.5
    // gives 0.625, 0.875 and 1.125, which wraps to 0.125: green, green, red. A scale of 2 gives
    // 0.25, 0.75 and 1.25, which wraps to 0.25: red, green, red.
    const Case cases[] = {
        {{1, 1}, {0, 0}, Color::red(), Color::red(), Color::green()},
        {{1, 1}, {0.5f, 0}, Color::green(), Color::green(), Color::red()},
        {{2, 1}, {0, 0}, Color::red(), Color::green(), Color::red()},
    };
    for (const Case& c : cases) {
        m->set_mainTextureScale(c.scale);
        m->set_mainTextureOffset(c.offset);
        Graphics::Render();
        EXPECT_TRUE(Near(AtWorld({-0.375f, 0, 0}), c.left)) << c.scale.x << " " << c.offset.x;
        EXPECT_TRUE(Near(AtWorld({-0.125f, 0, 0}), c.midLeft)) << c.scale.x << " " << c.offset.x;
        EXPECT_TRUE(Near(AtWorld({0.125f, 0, 0}), c.midRight)) << c.scale.x << " " << c.offset.x;
    }
}

TEST_F(PixelTest, AMaterialWithoutMipmapsSamplesItsTextureAtFullSizeEvenWhenShrunk) {
    MakeCamera(blueBg);
    // One-texel red and green stripes: every smaller level is their even mix.
    auto tex = std::make_unique<Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) tex->SetPixel(x, y, x % 2 ? Color::green() : Color::red());
    tex->Apply();
    Material* m = Solid(ShaderKind::Unlit, Color::white());
    m->set_mainTexture(tex.get());
    m->set_mainTextureScale({4, 4});  // 256 texels across the quad's few dozen pixels
    CreatePrimitive(PrimitiveType::Quad, m);
    // Largest distance from the mix along a row through the quad.
    auto farthestFromMix = [&] {
        // Red minus green is 0 for the even mix and 1 for a pure stripe. The maximum over 16
        // points is taken because a single unfiltered sample may happen to fall between two
        // stripes.
        float most = 0;
        for (int i = 0; i < 16; ++i) {
            Color c = AtWorld({-0.4f + 0.05f * static_cast<float>(i), 0.1f, 0});
            most = std::max(most, std::abs(c.r - c.g));
        }
        return most;
    };
    // One unit is 320 / 4 = 80 pixels, so 256 texels make 3.2 per pixel. That calls for a level
    // between 1 and 2, where the stripes have already averaged out.
    Graphics::Render();
    EXPECT_LT(farthestFromMix(), 0.1f);
    m->set_mainTextureMipmaps(false);
    Graphics::Render();
    EXPECT_GT(farthestFromMix(), 0.3f);
}

TEST_F(PixelTest, LitTransparentMaterialIsBothLitAndBlended) {
    MakeCamera(blueBg);
    CreatePrimitive(PrimitiveType::Quad, Solid(ShaderKind::LitTransparent, {1, 1, 1, 0.5f}));
    Light* sun = Sun({0, 0, 1})->GetComponent<Light>();  // straight onto the quad's face
    Graphics::Render();
    EXPECT_TRUE(Near(Center(), {0.5f, 0.5f, 1}));
    sun->intensity = 0;  // only the ambient light is left, half of it over the blue
    Graphics::Render();
    Color a = RenderSettings::ambientLight;
    EXPECT_TRUE(Near(Center(), {a.r * 0.5f, a.g * 0.5f, a.b * 0.5f + 0.5f}));
}

TEST_F(PixelTest, ParticlesAndTrailsDrawWhereTheyAreInTheFrame) {
    MakeCamera(blueBg);
    // With graphics installed, Engine::Frame draws as well as updates, so this test steps frames
    // and never calls Render itself.
    Graphics::Install();
    GameObject* spark = Scenes::Active().CreateObject("Spark");
    auto* ps = spark->AddComponent<ParticleSystem>();
    // No shape, no speed and no steady emission leave exactly the one emitted particle, resting at
    // the origin.
    ps->shape.shapeType = ParticleShape::None;
    ps->main.startSpeed = 0;
    ps->main.startSize = 0.5f;
    ps->main.startColor = Color::red();
    ps->emission.rateOverTime = 0;
    ps->Emit(1);
    GameObject* bullet = Scenes::Active().CreateObject("Bullet");
    bullet->transform()->set_position({-1, 1, 0});
    auto* trail = bullet->AddComponent<TrailRenderer>();
    trail->set_widthMultiplier(0.2f);
    trail->SetColor(Color::green());
    trail->minVertexDistance = 0.05f;
    // Each step of 0.1 is longer than the minimum vertex distance of 0.05, so a frame's move is
    // enough for a new trail point. After ten steps the bullet is at x 0, and the trail covers −1
    // to 0.
    for (int i = 1; i <= 10; ++i) {
        bullet->transform()->set_position({-1 + 0.1f * static_cast<float>(i), 1, 0});
        Frames(1);
    }
    EXPECT_TRUE(Near(Center(), Color::red()));
    EXPECT_TRUE(Near(AtWorld({0.4f, 0, 0}), blueBg));  // the particle is 0.5 across
    EXPECT_TRUE(Near(AtWorld({-0.5f, 1, 0}), Color::green()));
    EXPECT_TRUE(Near(AtWorld({-0.5f, 1.3f, 0}), blueBg));
    EXPECT_TRUE(Near(AtWorld({0.5f, 1, 0}), blueBg));  // not yet reached
    Graphics::Uninstall();
}

TEST_F(PixelTest, OverlaysDrawAfterTheSceneInTheirOrderUntilRemoved) {
    MakeCamera(blueBg);
    CreatePrimitive(PrimitiveType::Cube, Solid(ShaderKind::Unlit, Color::red()));
    // Screen-space quads, as the UI draws them: pixels in, with the frame size given.
    auto overlay = [](Material* m) {
        return [m](int w, int h) {
            glDepthMask(GL_TRUE);  // over the scene, whatever its depth
            // The clear obeys the depth mask, so writes must be switched on first; otherwise the
            // scene's depth would stay and could hide the quad.
            glClear(GL_DEPTH_BUFFER_BIT);
            Matrix4x4 toClip =
                glm::ortho(0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h), -1.0f, 1.0f);
            Matrix4x4 model =
                TRS({w * 0.5f, h * 0.5f, 0}, Quaternion::identity(), {w * 0.2f, h * 0.2f, 1});
            Graphics::DrawMesh(*SharedPrimitiveMesh(PrimitiveType::Quad), 0, *m, model, toClip);
        };
    };
    // The overlay with the higher number is added first, so the result shows that the number, not
    // the order of adding, decides which ends on top.
    Graphics::AddOverlay("top", 2, overlay(Solid(ShaderKind::Sprite, Color::green())));
    Graphics::AddOverlay("under", 1, overlay(Solid(ShaderKind::Sprite, {1, 1, 0, 1})));
    Graphics::Render();
    EXPECT_TRUE(Near(Center(), Color::green()));
    // The overlay quads cover 0.4 to 0.6 of the frame each way, and the cube ends 0.5 units from
    // the centre, while 0.3 of the height is 0.8 units away.
    EXPECT_TRUE(Near(At(0.5f, 0.3f), blueBg));
    Graphics::RemoveOverlay("top");
    Graphics::Render();
    EXPECT_TRUE(Near(Center(), {1, 1, 0}));
    Graphics::RemoveOverlay("under");
    Graphics::Render();
    EXPECT_TRUE(Near(Center(), Color::red()));
}

TEST_F(PixelTest, DebugLinesShowOnlyWhileTheViewIsOn) {
    MakeCamera(blueBg);
    DebugDraw::AddSource("cross", [] {
        DebugDraw::Line({-2, 0, 0}, {2, 0, 0}, Color::green());
        DebugDraw::WireBox({0, 0, 0}, {1, 1, 1}, Quaternion::identity(), Color::red());
    });
    // One-pixel lines: look a pixel either side of where they should be.
    auto lineNear = [](Vector3 world, Color c) {
        Vector3 p = Camera::main()->WorldToScreenPoint(world);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (Near(
                        Graphics::ReadPixel(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy),
                        c))
                    return true;
        return false;
    };
    DebugDraw::enabled = true;
    Graphics::Render();
    EXPECT_TRUE(lineNear({-1, 0, 0}, Color::green()));
    // The box's size is its full width, so its right edge is at x 0.5.
    EXPECT_TRUE(lineNear({0.5f, 0.2f, 0}, Color::red()));
    EXPECT_FALSE(lineNear({-1, 0.5f, 0}, Color::green()));
    // The source stays registered here, so the flag alone has to hide the lines.
    DebugDraw::enabled = false;
    Graphics::Render();
    EXPECT_FALSE(lineNear({-1, 0, 0}, Color::green()));
    DebugDraw::RemoveSource("cross");
}

TEST_F(PixelTest, ScheduledCaptureTakesTheFrameThatReachesItsTime) {
    MakeCamera(blueBg);
    CreatePrimitive(PrimitiveType::Cube, Solid(ShaderKind::Unlit, Color::red()));
    Graphics::Install(false);
    auto path = std::filesystem::temp_directory_path() / "ss_render_scheduled.png";
    // A file left by an earlier run would make the check for an early capture fail.
    std::filesystem::remove(path);
    double takenAt = -1;
    bool written = false;
    Graphics::CaptureAt(path.string(), 0.25, [&](bool ok) {
        takenAt = Time::timeAsDouble();
        written = ok;
    });
    // Fourteen frames stop at 14/60, short of 0.25. The fifteenth reaches 15/60 = 0.25 and takes
    // the picture; the sixteenth shows that the time noted is that of the first frame to get
    // there.
    Frames(14);  // 0.2333 s
    EXPECT_FALSE(std::filesystem::exists(path));
    Frames(2);
    EXPECT_TRUE(written);
    EXPECT_NEAR(takenAt, 15.0 / 60.0, 1e-6);
    auto png = Texture2D::Load(path.string());
    ASSERT_TRUE(png);
    EXPECT_TRUE(Near(png->GetPixel(png->width() / 2, png->height() / 2), Color::red()));
    std::filesystem::remove(path);
    Graphics::Uninstall();
}

// What SDL does on a phone's return when the GL context was lost: a new context is current and
// SDL_RENDER_DEVICE_RESET is queued. The next frame must draw the textured quad as before, its
// texture, mesh and shader made again in the new context.
TEST_F(PixelTest, AfterTheContextIsLostAndMadeAgainTheNextFrameDrawsAsBefore) {
    MakeCamera(blueBg);
    auto tex = RedGreenTexture();
    Material* m = Solid(ShaderKind::Unlit, Color::white());
    m->set_mainTexture(tex.get());
    CreatePrimitive(PrimitiveType::Quad, m);
    // This first frame makes the texture, mesh and shader in the old context, so that there is
    // something to lose.
    Graphics::Render();
    ASSERT_TRUE(Near(AtWorld({-0.25f, 0, 0}), Color::red()));
    ASSERT_TRUE(Near(AtWorld({0.25f, 0, 0}), Color::green()));

    // The window is fetched before the context goes, because deleting the current context leaves
    // no current window to ask for.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_GL_DeleteContext(SDL_GL_GetCurrentContext());
    SDL_GLContext fresh = SDL_GL_CreateContext(window);
    ASSERT_NE(fresh, nullptr) << SDL_GetError();
    SDL_GL_MakeCurrent(window, fresh);
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&reset);
    // The queued event has to be handled before the next Render, which would otherwise use object
    // names from the deleted context.
    Display::PumpEvents();

    Graphics::Render();
    EXPECT_TRUE(Near(AtWorld({-0.25f, 0, 0}), Color::red()));
    EXPECT_TRUE(Near(AtWorld({0.25f, 0, 0}), Color::green()));
    EXPECT_TRUE(Near(At(0.02f, 0.02f), blueBg));
}
