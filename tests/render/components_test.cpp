/*
 * These tests cover how materials are read from files, how a renderer gets a material of its own,
 * which renderers are listed as active, and how a trail gains and loses points. Material loading
 * takes a callback that supplies textures by path, so no image files are needed. Broken input is
 * checked through the captured log as well as through the values fallen back to.
 */
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/trail_renderer.h"
#include "render_fixture.h"

using namespace platform;

using ComponentTest = RenderTest;

TEST_F(ComponentTest, MaterialFileSetsShaderColoursAndTextures) {
    Texture2D checker(2, 2);
    std::string asked;
    // The callback records the path it was asked for and always returns the same texture, so the
    // test can check both the request and that the result reached the material.
    auto m = Material::LoadFile(SS_TEST_DATA_DIR "/floor.material.json", [&](const std::string& p) {
        asked = p;
        return &checker;
    });
    ASSERT_TRUE(m);
    EXPECT_EQ(asked, "Textures/checker");
    EXPECT_EQ(m->shader, ShaderKind::Unlit);
    EXPECT_EQ(m->cull, CullMode::Off);
    EXPECT_EQ(m->color(), Color(0.5f, 0.25f, 1, 1));
    EXPECT_EQ(m->mainTexture(), &checker);
    EXPECT_EQ(m->mainTextureScale(), Vector2(4, 2));
    EXPECT_EQ(m->mainTextureOffset(), Vector2(0.5f, 0));
    EXPECT_FALSE(m->mainTextureMipmaps());
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.3f);
}

TEST_F(ComponentTest, DamagedMaterialFilesAreReportedByFileAndKeyAndFallBack) {
    LogCapture log;
    auto m = Material::LoadFile(SS_TEST_DATA_DIR "/broken.material.json",
                                [](const std::string&) { return nullptr; });
    // Wrong values inside readable JSON do not cost the whole material. Each one is logged under
    // its key and replaced by the default checked below.
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shader, ShaderKind::Lit);
    EXPECT_EQ(m->color(), Color::white());
    EXPECT_EQ(m->mainTextureScale(), Vector2(1, 1));
    EXPECT_TRUE(m->mainTextureMipmaps());
    for (const char* key : {"\"shader\"", "colors._Color", "textures._MainTex.texture",
                            "textures._MainTex.scale", "textures._MainTex.mipmaps", "\"shine\""})
        EXPECT_TRUE(log.Has(key)) << key;
    EXPECT_TRUE(log.Has("broken.material.json"));

    // A file that is not valid JSON, or cannot be read, gives no material at all, so callers have
    // to test the result.
    EXPECT_FALSE(Material::LoadFile(SS_TEST_DATA_DIR "/truncated.material.json", nullptr));
    EXPECT_TRUE(log.Has("truncated.material.json: not valid JSON at byte"));
    EXPECT_FALSE(Material::LoadFile(SS_TEST_DATA_DIR "/missing.material.json", nullptr));
    EXPECT_TRUE(log.Has("missing.material.json: cannot read"));
}

TEST_F(ComponentTest, OwnMaterialCopiesLeaveTheSharedOneAlone) {
    Material shared(ShaderKind::Lit);
    shared.name = "Red";
    shared.set_color(Color::red());
    GameObject* a = CreatePrimitive(PrimitiveType::Cube, &shared);
    GameObject* b = CreatePrimitive(PrimitiveType::Cube, &shared);
    auto* ra = a->GetComponent<MeshRenderer>();
    auto* rb = b->GetComponent<MeshRenderer>();
    // A tween tints through the colour target: only this renderer changes.
    IColorTarget& target = *ra;
    // Setting the colour gives this renderer its own copy of the material first. Without that, the
    // green would show on the second cube too.
    target.SetColor(Color::green());
    EXPECT_EQ(ra->GetColor(), Color::green());
    EXPECT_EQ(rb->GetColor(), Color::red());
    EXPECT_EQ(shared.color(), Color::red());
    EXPECT_EQ(ra->material()->name, "Red (Instance)");
    EXPECT_EQ(ra->material(), ra->material());  // made once
    // Changing the shared material reaches every renderer still using it.
    shared.set_mainTextureOffset({0.25f, 0});
    EXPECT_EQ(rb->sharedMaterial()->mainTextureOffset(), Vector2(0.25f, 0));
    // The first renderer's shared material is now its own copy, so the later offset change does
    // not reach it.
    EXPECT_EQ(ra->sharedMaterial()->mainTextureOffset(), Vector2(0, 0));
}

TEST_F(ComponentTest, RendererListFollowsEnableActivityAndDestruction) {
    GameObject* a = CreatePrimitive(PrimitiveType::Cube);
    GameObject* b = CreatePrimitive(PrimitiveType::Sphere);
    // The search compares pointers in the current list, so each call sees the effect of the change
    // just made.
    auto has = [](Renderer* r) {
        auto& all = Renderer::all();
        return std::find(all.begin(), all.end(), r) != all.end();
    };
    auto* ra = a->GetComponent<MeshRenderer>();
    auto* rb = b->GetComponent<MeshRenderer>();
    EXPECT_TRUE(has(ra) && has(rb));
    a->SetActive(false);
    EXPECT_FALSE(has(ra));
    EXPECT_TRUE(has(rb));
    a->SetActive(true);
    rb->set_enabled(false);
    EXPECT_TRUE(has(ra));
    EXPECT_FALSE(has(rb));
    DestroyImmediate(a);
    // The second renderer is still disabled, so destroying the first leaves the list empty.
    EXPECT_TRUE(Renderer::all().empty());
}

TEST_F(ComponentTest, TrailLaysPointsAsItMovesAndForgetsThemAfterItsTime) {
    // Paired with the Uninstall at the end of the test.
    Graphics::Install();
    GameObject* go = Scenes::Active().CreateObject("Bullet");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
    for (int i = 0; i < 10; ++i) {
        go->transform()->set_position({static_cast<float>(i) * 0.05f, 0, 0});
        Frames(1);
    }
    // Moving 0.05 a frame lays a point every other frame.
    EXPECT_EQ(trail->positionCount(), 5);
    Frames(40);  // standing still: the old points age out, the last one too
    EXPECT_EQ(trail->positionCount(), 0);
    go->transform()->set_position({5, 0, 0});
    Frames(1);
    // The old points are gone, so the jump to x 5 starts a new trail with a single point and is
    // not joined to the earlier place.
    EXPECT_EQ(trail->positionCount(), 1);
    trail->Clear();
    // With emitting off, the frames after Clear must not lay a fresh point where the object
    // stands.
    trail->emitting = false;
    Frames(3);
    EXPECT_EQ(trail->positionCount(), 0);
    Graphics::Uninstall();
}
