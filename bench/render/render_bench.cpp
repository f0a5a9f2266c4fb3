/*
 * Times the engine's rendering work with Google Benchmark, from whole frames of a built stage down
 * to single steps: the visibility pass, reading and copying a glTF model, and gathering skinned
 * draw items. The stage benchmarks open an offscreen surface, install the renderer, build the
 * scene and drive Engine::Frame, with glFinish holding the clock until the GL has drawn. The
 * others need no surface and call the step they measure directly. Scenes, resources and engine
 * state are shared by the whole process, so a benchmark that fills them ends with TearDown, which
 * keeps its objects out of the next one.
 */
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/display.h"
#include "platform/render/gl.h"
#include "platform/render/gltf_model.h"
#include "platform/render/graphics.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/render_types.h"
#include "platform/render/renderer_visibility.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_renderer.h"

using namespace platform;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Holds each material by unique_ptr in a static list, so the returned raw pointer stays valid when
// the vector grows and until the program exits. The list outlives TearDown, and each BuildStage
// call adds six entries.
Material* Keep(ShaderKind kind, Color c) {
    static std::vector<std::unique_ptr<Material>> all;
    all.push_back(std::make_unique<Material>(kind));
    all.back()->set_color(c);
    return all.back().get();
}

// A vision cone as the game draws it: a fan of rays rebuilt every frame.
class Cone : public Behaviour {
public:
    float radius = 4, angle = 80;
    // Counts the slices, not the edge points: 60 gives 61 points and 60 triangles. LateUpdate
    // divides by it, so it must stay above zero.
    int rays = 60;
    void LateUpdate() override {
        // Time shifts the ray lengths, so the shape differs from frame to frame; with radius 4
        // they range from 2.8 to 4.
        float t = static_cast<float>(Time::time());
        std::vector<Vector3> v{{0, 0, 0}};
        std::vector<int> tris;
        // Both ends are included: with the default angle of 80, i = 0, 30 and 60 give -40, 0 and
        // 40 degrees, where zero points along local +y.
        for (int i = 0; i <= rays; ++i) {
            float a =
                (-angle / 2 + angle * static_cast<float>(i) / static_cast<float>(rays)) * kPi / 180;
            // Rays cut short here and there, as obstacles do.
            float r = radius * (0.7f + 0.3f * std::abs(std::sin(a * 5 + t)));
            // The apex is vertex 0, so ray i lands at index i + 1 and triangle {0, i, i + 1} joins
            // it to the ray before. The first ray has none before it and adds no triangle.
            v.push_back({std::sin(a) * r, std::cos(a) * r, -0.05f});
            if (i > 0) tris.insert(tris.end(), {0, i, i + 1});
        }
        // The existing mesh is refilled. Clear comes first so that old triangles never index into
        // the new vertices, and the normals come last because they derive from both. BuildStage
        // adds the MeshFilter this relies on.
        Mesh* mesh = GetComponent<MeshFilter>()->mesh();
        mesh->Clear();
        mesh->SetVertices(std::move(v));
        mesh->SetTriangles(std::move(tris));
        mesh->RecalculateNormals();
    }
};

GameObject* Prim(PrimitiveType type, Material* m, Vector3 pos, Vector3 scale) {
    GameObject* go = CreatePrimitive(type, m);
    go->transform()->set_position(pos);
    go->transform()->set_localScale(scale);
    return go;
}

// The game scene (camera, light, floor) and a stage on it: 40 props, 10 characters with a
// vision cone and step dust each, two bullets with trails and a drawn route.
void BuildStage() {
    // Types are registered before the scene is loaded, and the scene is loaded before the stage's
    // objects are made, because those go into whichever scene is active.
    RegisterRenderTypes();
    SceneManager::LoadScene("Game3D");
    Material* wall = Keep(ShaderKind::Lit, {0.55f, 0.6f, 0.7f, 1});
    Material* crate = Keep(ShaderKind::Lit, {0.8f, 0.6f, 0.3f, 1});
    Material* body = Keep(ShaderKind::Lit, {0.9f, 0.2f, 0.2f, 1});
    Material* visor = Keep(ShaderKind::Lit, {0.6f, 0.85f, 1, 1});
    Material* cone = Keep(ShaderKind::Transparent, {1, 1, 0.4f, 0.35f});
    Material* dust = Keep(ShaderKind::Sprite, {0.8f, 0.8f, 0.8f, 0.6f});
    for (int i = 0; i < 40; ++i) {
        // Five columns, x from -5.6 to 5.6, and eight rows, y from -9 to 9.2. The row is an
        // integer division: i = 12 is column 2, row 2, so x = 0 and y = -3.8.
        float x = static_cast<float>(i % 5) * 2.8f - 5.6f;
        float y = static_cast<float>(i / 5) * 2.6f - 9;
        // Every third prop, 14 of the 40, is a cylinder whose local y axis is turned onto the
        // depth axis z. Of the cubes, odd ones are crates and even ones walls.
        if (i % 3 == 0)
            Prim(PrimitiveType::Cylinder, wall, {x, y, -0.5f}, {0.6f, 0.5f, 0.6f})
                ->transform()
                ->set_rotation(Quaternion::Euler(-90, 0, 0));
        else
            Prim(PrimitiveType::Cube, i % 2 ? crate : wall, {x, y, -0.4f}, {0.8f, 0.8f, 0.8f});
    }
    for (int i = 0; i < 10; ++i) {
        // Two rows of five at y = -4 and 4. The headings step by 36 degrees, so the ten cones
        // point all the way round the circle.
        Vector3 at{static_cast<float>(i % 5) * 2.8f - 4.2f, static_cast<float>(i / 5) * 8 - 4, 0};
        GameObject* root = Scenes::Active().CreateObject("CrewMate");
        root->transform()->set_position(at);
        root->transform()->set_rotation(Quaternion::Euler(0, 0, static_cast<float>(i) * 36));
        GameObject* b =
            Prim(PrimitiveType::Capsule, body, at + Vector3(0, 0, -0.6f), {0.5f, 0.3f, 0.5f});
        b->transform()->set_rotation(Quaternion::Euler(-90, 0, 0));
        b->transform()->SetParent(root->transform());
        Prim(PrimitiveType::Sphere, visor, at + Vector3(0, 0.15f, -0.8f), {0.3f, 0.3f, 0.3f})
            ->transform()
            ->SetParent(root->transform());
        GameObject* c = Scenes::Active().CreateObject("Cone");
        c->transform()->SetParent(root->transform(), false);
        c->AddComponent<MeshFilter>();
        auto* r = c->AddComponent<MeshRenderer>();
        r->set_sharedMaterial(cone);
        r->castShadows = false;
        c->AddComponent<Cone>();
        GameObject* d = Scenes::Active().CreateObject("StepDust");
        d->transform()->SetParent(root->transform(), false);
        auto* ps = d->AddComponent<ParticleSystem>();
        ps->set_sharedMaterial(dust);
        // At 25 a second and 0.4 to 0.8 s of life, a system settles at roughly 10 to 20 live
        // particles.
        ps->main.startLifetime = MinMaxCurve(0.4f, 0.8f);
        ps->main.startSpeed = 1;
        ps->main.startSize = MinMaxCurve(0.2f, 0.4f);
        ps->emission.rateOverTime = 25;
        ps->sizeOverLifetime.enabled = true;
        ps->colorOverLifetime.enabled = true;
    }
    for (int i = 0; i < 2; ++i) {
        GameObject* bullet =
            Prim(PrimitiveType::Sphere, body, {0, 0, -0.7f}, Vector3::one() * 0.2f);
        auto* trail = bullet->AddComponent<TrailRenderer>();
        trail->time = 0.4f;
        trail->set_widthMultiplier(0.15f);
        // MoveBullets looks the bullets up by these names and skips a name it can't find, so a
        // change here must be made there too or the trails get no movement.
        bullet->name = "Bullet" + std::to_string(i);
    }
    GameObject* route = Scenes::Active().CreateObject("Route");
    auto* line = route->AddComponent<LineRenderer>();
    std::vector<Vector3> pts;
    for (int i = 0; i < 40; ++i)
        pts.push_back(
            {std::sin(static_cast<float>(i) * 0.3f) * 3, static_cast<float>(i) * 0.4f - 8, -0.1f});
    line->SetPositions(pts);
    line->set_widthMultiplier(0.25f);
    line->textureMode = LineTextureMode::Tile;
}

// Panel and Label both start here and add their graphic to the object behind the returned
// RectTransform, so parenting, size and position are handled in one place.
RectTransform* Rect(Component* parent, Vector2 center, Vector2 size) {
    GameObject* go = Scenes::Active().CreateObject("UI");
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->set_sizeDelta(size);
    rt->set_anchoredPosition(center);
    return rt;
}

Image* Panel(Component* parent, Vector2 center, Vector2 size, Color c) {
    Image* image = Rect(parent, center, size)->gameObject()->AddComponent<Image>();
    image->color = c;
    return image;
}

Text* Label(Component* parent, Font* font, Vector2 center, const std::string& text, int size) {
    Text* t = Rect(parent, center, {300, 60})->gameObject()->AddComponent<Text>();
    // The label is handed a plain pointer, so the caller must keep the font alive; in
    // BM_StageFrame its owner goes out of scope only after TearDown.
    t->font = font;
    t->text = text;
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    return t;
}

// The in-game overlay: the goal bar, coins, level, pause button, joystick and an off-screen
// marker per crewmate, over a 720 × 1280 screen.
Text* BuildHud(Font* font) {
    GameObject* root = Scenes::Active().CreateObject("Canvas");
    root->AddComponent<RectTransform>();
    Canvas* canvas = root->AddComponent<Canvas>();
    Panel(canvas, {0, 580}, {520, 36}, {0.1f, 0.1f, 0.15f, 0.8f});
    // Sits on the backing panel with a margin of 10 at the sides and 6 above and below; a fill of
    // 0.6 shows 300 of its 500 units.
    Image* fill = Panel(canvas, {0, 580}, {500, 24}, {0.3f, 0.9f, 0.4f, 1});
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->set_fillAmount(0.6f);
    Label(canvas, font, {0, 530}, "LEVEL 12", 36);
    Panel(canvas, {-300, 580}, {56, 56}, {1, 0.85f, 0.2f, 1});
    Text* coins = Label(canvas, font, {-200, 580}, "1250", 32);
    Panel(canvas, {310, 580}, {64, 64}, {1, 1, 1, 0.9f});
    Panel(canvas, {0, -450}, {260, 260}, {1, 1, 1, 0.25f});
    Panel(canvas, {30, -430}, {110, 110}, {1, 1, 1, 0.6f});
    // Markers alternate between the left edge (even i) and the right, climbing 90 units each from
    // y = -400 to 410.
    for (int i = 0; i < 10; ++i)
        Panel(canvas, {i % 2 ? 330.0f : -330.0f, static_cast<float>(i) * 90 - 400}, {48, 48},
              {1, 0.3f, 0.3f, 0.9f});
    return coins;
}

// Called ahead of Engine::Frame so that the trails follow the new positions in that same frame.
// Bullet 0 rounds an ellipse 8 wide and 12 high once every pi seconds; bullet 1 shares its y, with
// x three radians ahead.
void MoveBullets() {
    float t = static_cast<float>(Time::time());
    for (int i = 0; i < 2; ++i)
        if (GameObject* b = FindGameObject("Bullet" + std::to_string(i)))
            b->transform()->set_position(
                {std::cos(t * 2 + static_cast<float>(i) * 3) * 4, std::sin(t * 2) * 6, -0.7f});
}

// SkipWithError only marks the run as failed, so a caller that gets false must itself return
// before using the GL.
bool OpenSurface(benchmark::State& state) {
    DisplayOptions o;  // 720 × 1280
    o.offscreen = true;
    if (Display::Open(o)) return true;
    state.SkipWithError(("no GL ES 3.0 context: " + Display::error()).c_str());
    return false;
}

// The display closes last, so whatever the earlier steps release still has its context. Headless
// benchmarks call this too, so each step has to accept that nothing was installed or opened.
void TearDown() {
    UiRenderer::Uninstall();
    Graphics::Uninstall();
    Scenes::ResetAll();
    Resources::UnloadAll();
    Engine::Reset();
    Display::Close();
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes, so 204800 gives 200. It is the high-water mark of the
    // whole process: it never falls, and it includes benchmarks that ran earlier.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// One game frame of the stage at 720 × 1280: the frame's updates (cones rebuilt, particles
// and trails advanced) and the drawing, finished by the GL.
void BM_StageFrame(benchmark::State& state) {
    if (!OpenSurface(state)) return;
    Graphics::Install();
    UiRenderer::Install();
    BuildStage();
    std::string error;
    // A failed load leaves coins null and the run goes on without the overlay, so the UI counter
    // then doesn't describe the HUD.
    auto font = Font::Load(SS_ASSET_DIR "/fonts/DejaVuSans.ttf", error);
    Text* coins = font ? BuildHud(font.get()) : nullptr;
    int frame = 0;
    for (int i = 0; i < 30; ++i) Engine::Frame(1.0f / 60);  // particles reach a steady count
    int particles = 0;
    for (auto _ : state) {
        MoveBullets();
        // The division makes the number change on one frame in ten: frames 1 to 9 show 1250, frame
        // 10 shows 1251.
        if (coins) coins->text = std::to_string(1250 + ++frame / 10);
        Engine::Frame(1.0f / 60);
        // GL calls may return before the work is done; waiting here charges each frame's drawing
        // to its own iteration.
        glFinish();
    }
    for (ParticleSystem* ps : ParticleSystem::all()) particles += ps->particleCount();
    // SS_BENCH_SHOT=FILE keeps a picture of the measured scene, to see what was timed.
    if (const char* shot = std::getenv("SS_BENCH_SHOT")) Graphics::CaptureFrame(shot);
    // A rate counter is divided by the elapsed time, so 180 iterations in 3 s read as 60. All
    // counters are gathered before TearDown clears what they describe.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = Graphics::drawCalls();
    state.counters["ui_draw_calls"] = UiRenderer::drawCalls();
    state.counters["particles"] = particles;
    state.counters["peak_MB"] = PeakMegabytes();
    TearDown();
}
// Wall time is used because waiting for the GPU in glFinish may cost little CPU time.
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// From nothing to the first frame of the game scene on screen: the surface and its context,
// the scene and its assets, the shaders, the first draw.
void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        if (!OpenSurface(state)) return;
        Graphics::Install();
        BuildStage();
        Engine::Frame(1.0f / 60);
        glFinish();
        // Cleanup is left off the clock, but has to finish before the next iteration so that it
        // again starts without a surface or scene.
        state.PauseTiming();
        TearDown();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

// The visibility pass alone, headless: 1000 crates on a 40 × 25 grid under a main camera that
// sees about 80 of them, panning so that some come into view and some leave every frame.
void BM_VisibilityPass(benchmark::State& state) {
    GameObject* camera = Scenes::Active().CreateObject("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>();
    for (int i = 0; i < 1000; ++i) {
        GameObject* crate = CreatePrimitive(PrimitiveType::Cube);
        // Crates stand 2 apart, x from -40 to 38 and y from -25 to 23, all at depth 0, with the
        // camera 20 units in front.
        crate->transform()->set_position(
            {static_cast<float>(i % 40) * 2 - 40, static_cast<float>(i / 40) * 2 - 25, 0});
    }
    std::vector<Camera*> cameras{camera->GetComponent<Camera>()};
    float x = 0;
    for (auto _ : state) {
        // The test comes before the step, so x climbs to 20.25 and then jumps back to -20, staying
        // within the grid's width.
        x = x > 20 ? -20 : x + 0.25f;
        camera->transform()->set_position({x, 0, -20});
        RendererVisibility::Update(cameras);
    }
    int seen = 0;
    // Reads the flags left by the last Update, so the count belongs to the final camera position
    // and is no average.
    for (Renderer* r : Renderer::all()) seen += r->isVisible() ? 1 : 0;
    state.counters["renderers"] = static_cast<double>(Renderer::all().size());
    state.counters["in_view"] = seen;
    TearDown();
}
BENCHMARK(BM_VisibilityPass)->Unit(benchmark::kMicrosecond);

// The test rig model (5 nodes, 2 meshes, 2 materials, 2 embedded images): reading the file into
// its asset, and one copy of its template, as a scene that nests it makes.
constexpr const char* kModelAssets = SS_ASSET_DIR "/../tests/render/data/assets";

void BM_ModelRead(benchmark::State& state) {
    for (auto _ : state) {
        std::string error;
        // The asset is local to the iteration, so freeing it is timed along with reading it.
        auto model = GltfModel::Load(std::string(kModelAssets) + "/models/rig.gltf", error);
        if (!model) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(model);
    }
}
BENCHMARK(BM_ModelRead)->Unit(benchmark::kMicrosecond);

void BM_ModelCopy(benchmark::State& state) {
    RegisterRenderTypes();
    Application::assetPath = kModelAssets;
    GameObject* rig = Resources::Load<GameObject>("models/rig");
    if (!rig) state.SkipWithError("the rig model did not load");
    for (auto _ : state) {
        // SkipWithError does not leave the function. This keeps a null rig out of Instantiate, and
        // breaking rather than returning still reaches the cleanup below.
        if (!rig) break;
        DestroyImmediate(Instantiate(rig));
        // Frames between copies, as in play, empty the engine's lists of things to start.
        state.PauseTiming();
        Engine::Frame(1.0f / 60);
        state.ResumeTiming();
    }
    // The path is static and would otherwise carry over into later benchmarks.
    Application::assetPath.clear();
    TearDown();
}
BENCHMARK(BM_ModelCopy)->Unit(benchmark::kMicrosecond);

// What skinning costs the CPU each frame: 30 copies of a model whose strip hangs on 64 bones in a
// chain (the most a skin takes), their joint matrices and world boxes gathered as a frame's draw
// does, headless.
void BM_SkinnedCollect(benchmark::State& state) {
    Mesh* mesh = SharedPrimitiveMesh(PrimitiveType::Quad);
    auto skinMesh = std::make_unique<Mesh>("Chain");
    skinMesh->SetVertices(mesh->vertices());
    skinMesh->SetTriangles(mesh->triangles());
    std::vector<BoneWeight> weights(mesh->vertices().size());
    for (size_t v = 0; v < weights.size(); ++v) {
        // One bone carries each vertex at full weight. The step of 17 spreads them along the
        // chain: vertices 0 to 3 take bones 0, 17, 34 and 51.
        weights[v].boneIndex[0] = static_cast<int>(v * 17 % 64);
        weights[v].weight[0] = 1;
    }
    skinMesh->SetBoneWeights(weights);
    skinMesh->bindposes.assign(64, Matrix4x4(1.0f));
    std::vector<SkinnedMeshRenderer*> renderers;
    for (int c = 0; c < 30; ++c) {
        GameObject* root = Scenes::Active().CreateObject("Character");
        auto* skin = root->AddComponent<SkinnedMeshRenderer>();
        skin->set_sharedMesh(skinMesh.get());
        Transform* parent = root->transform();
        for (int b = 0; b < 64; ++b) {
            GameObject* bone = Scenes::Active().CreateObject("bone");
            bone->transform()->SetParent(parent, false);
            bone->transform()->set_localPosition({0, 0.1f, 0});
            skin->bones.emplace_back(bone->transform());
            // Making each bone the parent of the next builds the chain: bone 63 ends 6.4 above the
            // root, below 64 ancestors.
            parent = bone->transform();
        }
        renderers.push_back(skin);
    }
    std::vector<DrawItem> items;
    DrawContext ctx;
    float angle = 0;
    for (auto _ : state) {
        angle += 1;
        for (SkinnedMeshRenderer* r : renderers) {
            // Turning the second bone by a new angle changes the world matrices of the 62 below
            // it, so no iteration repeats the last one's pose.
            r->bones[1]->set_localEulerAngles({0, 0, angle});  // the chain below moves
            r->CollectDrawItems(ctx, items);
        }
        // Clearing keeps the vector's capacity, so later iterations add their items without
        // growing it again.
        items.clear();
    }
    // The renderers point at skinMesh, which this function owns, so they are destroyed before it
    // goes out of scope.
    TearDown();
}
BENCHMARK(BM_SkinnedCollect)->Unit(benchmark::kMicrosecond);
