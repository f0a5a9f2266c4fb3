/*
 * Loads scene files from the test data and checks the components and assets they produce, then
 * checks that broken assets make a load fail with a useful message. The fixture registers the
 * render types and sets the asset folder before each test, and a log capture gathers errors from
 * the start.
 */
#include "platform/render/render_types.h"

#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene_loader.h"
#include "render_fixture.h"

using namespace platform;

namespace {
class RenderTypesTest : public RenderAssetTest {
protected:
    LoadResult Load(const char* file) {
        return SceneLoader::LoadFile(std::string(SS_TEST_DATA_DIR "/") + file, Scenes::Active());
    }
    // Gives null both when no object has the name and when it lacks the component, so callers
    // assert on the result before using it.
    template <class T>
    T* Find(const char* object) {
        GameObject* go = FindGameObject(object);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Built with the fixture and therefore before SetUp runs, so errors from registering the types
    // are caught as well.
    LogCapture log;
};
}  // namespace

TEST_F(RenderTypesTest, SceneFilesBuildEveryRenderComponentWithItsAssets) {
    LoadResult r = Load("render.scene.json");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(log.errors, std::vector<std::string>{});

    ASSERT_TRUE(Camera::main());
    EXPECT_TRUE(Camera::main()->orthographic);
    EXPECT_EQ(Camera::main()->backgroundColor, Color(0, 0, 1, 1));
    EXPECT_EQ(Light::main()->shadows, LightShadows::Hard);

    auto* box = Find<MeshFilter>("Box");
    ASSERT_TRUE(box && box->sharedMesh());
    EXPECT_EQ(box->sharedMesh(), Resources::Load<Mesh>("meshes/Cube"));  // one asset, shared
    // Six faces with four corners each: corners are not shared between faces, because each face
    // needs its own normals.
    EXPECT_EQ(box->sharedMesh()->vertexCount(), 24);
    Material* halves = Find<MeshRenderer>("Box")->sharedMaterial();
    ASSERT_TRUE(halves && halves->mainTexture());
    EXPECT_EQ(halves->shader, ShaderKind::Unlit);
    // Comparing pointers, not contents, shows that the scene and a direct load share one texture.
    EXPECT_EQ(halves->mainTexture(), Resources::Load<Texture2D>("textures/Halves"));
    EXPECT_EQ(halves->mainTextureOffset(), Vector2(0.5f, 0));
    EXPECT_FALSE(Find<MeshRenderer>("Box")->castShadows);

    EXPECT_EQ(Find<MeshFilter>("Visor")->sharedMesh()->subMeshCount(), 2);
    auto visorMaterials = Find<MeshRenderer>("Visor")->sharedMaterials();
    ASSERT_EQ(visorMaterials.size(), 2u);
    EXPECT_EQ(visorMaterials[0]->shader, ShaderKind::LitTransparent);
    // An empty slot stays in the list as null, so the materials keep matching the two submeshes by
    // position.
    EXPECT_EQ(visorMaterials[1], nullptr);

    auto* dust = Find<ParticleSystem>("Dust");
    ASSERT_TRUE(dust);
    // This lifetime is a range from 1 to 2, while the speed below is a single constant.
    EXPECT_EQ(dust->main.startLifetime.min, 1);
    EXPECT_EQ(dust->main.startLifetime.max, 2);
    EXPECT_EQ(dust->main.startSpeed.constant(), 3);
    ASSERT_EQ(dust->emission.bursts.size(), 1u);
    EXPECT_EQ(dust->emission.bursts[0].count, 7);

    auto* line = Find<LineRenderer>("Route");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->textureMode, LineTextureMode::Tile);
    // The same object carries both a line and a trail, and each is found by its type.
    EXPECT_FLOAT_EQ(Find<TrailRenderer>("Route")->time, 0.5f);

    auto* marker = Find<SpriteRenderer>("Marker");
    ASSERT_TRUE(marker && marker->sprite());
    EXPECT_EQ(marker->sprite()->texture(), Resources::Load<Texture2D>("textures/Halves"));
    EXPECT_TRUE(marker->flipX);
}

TEST_F(RenderTypesTest, BadRenderAssetsRefuseTheFileAndNameTheAsset) {
    const std::pair<const char*, const char*> cases[] = {
        {"bad_mesh.scene.json", "meshes/Cone"},
        {"bad_texture.scene.json", "textures/Damaged"},
    };
    for (auto [file, asset] : cases) {
        LoadResult r = Load(file);
        EXPECT_FALSE(r.ok()) << file;
        // The message must name the broken asset and also the scene file that asked for it, so the
        // fault can be traced from either end.
        EXPECT_NE(r.error.find(asset), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(file), std::string::npos) << r.error;
    }
    EXPECT_NE(Load("bad_mesh.scene.json").error.find("\"primitive\" must be"), std::string::npos);
    // Asking directly for a missing asset gives null and does not stop the run.
    EXPECT_EQ(Resources::Load<Material>("materials/Missing", nullptr), nullptr);
}
