/*
 * Loads glTF models as inactive template trees and checks them at four levels: the tree with its
 * materials, the clips, copies posed by hand or by an Animator, and finally rendered pixels. A
 * template is shared, so tests that move or animate something first make a copy with Instantiate.
 * X is mirrored on import, which is why expected positions and turns have the opposite sign from
 * the file's. Damaged input splits in two: a broken tree refuses the load with an error string,
 * while a bad image or skin is left out and logged once.
 */
#include "platform/anim/anim_types.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/render/gltf_mesh.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_types.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene_loader.h"
#include "render_fixture.h"

using namespace platform;

namespace {

// The path starts below the root and leaves out the root's own name. A missing node fails the test
// but still comes back as null, because a fatal assertion cannot be used in a function that
// returns a value; callers that dereference the result need the path to exist.
Transform* Node(GameObject* root, const char* path) {
    Transform* t = root->transform()->Find(path);
    EXPECT_TRUE(t) << path;
    return t;
}

class ModelTest : public RenderAssetTest {
protected:
    // Repeated calls give the same template, not a fresh one, so a change made to it would be seen
    // by later callers.
    static GameObject* Rig() {
        std::string error;
        GameObject* rig = Resources::Load<GameObject>("models/rig", &error);
        EXPECT_TRUE(rig) << error;
        return rig;
    }
    // GoogleTest builds a new fixture for each test, so the counts of logged errors start from
    // nothing.
    LogCapture log;
};

::testing::AssertionResult Near(Vector3 a, Vector3 b, float tolerance = 1e-5f) {
    // Compares the straight-line distance, not each axis apart, and a distance equal to the
    // tolerance passes.
    if (Vector3::Distance(a, b) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ", " << a.z << ") is not near (" << b.x << ", " << b.y
           << ", " << b.z << ")";
}

::testing::AssertionResult Near(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the absolute value. For unit quaternions the dot
    // product is the cosine of half the angle between them, so 1 - 1e-6 allows about 0.16 degrees.
    if (std::abs(Quaternion::Dot(a, b)) > 1 - 1e-6f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") is not (" << b.x << ", "
           << b.y << ", " << b.z << ", " << b.w << ")";
}

// Sine and cosine of 45 degrees, the half angle that a quaternion stores for a quarter turn.
const float kHalf = std::sqrt(0.5f);

}  // namespace

TEST_F(ModelTest, TemplateKeepsTheFileTreeWithNamesAndMirroredLocalPoses) {
    GameObject* rig = Rig();
    ASSERT_TRUE(rig);
    EXPECT_EQ(rig->name, "rig");
    EXPECT_FALSE(rig->activeInHierarchy());  // templates never run
    ASSERT_EQ(rig->transform()->childCount(), 2);
    EXPECT_EQ(rig->transform()->GetChild(0)->gameObject()->name, "body");
    EXPECT_EQ(rig->transform()->GetChild(1)->gameObject()->name, "muzzle");
    Transform* body = Node(rig, "body");
    ASSERT_EQ(body->childCount(), 2);
    EXPECT_EQ(body->GetChild(0)->gameObject()->name, "arm_r");
    EXPECT_EQ(body->GetChild(1)->gameObject()->name, "head");
    EXPECT_EQ(Node(rig, "body/arm_r/hand_r")->parent(), Node(rig, "body/arm_r"));

    // X is mirrored: the file's quarter turn about Y took +Z to +X; here it takes it to −X.
    EXPECT_EQ(body->localPosition(), Vector3(-1, 2, 3));
    EXPECT_TRUE(Near(body->localRotation() * Vector3::forward(), Vector3(-1, 0, 0)));
    EXPECT_EQ(Node(rig, "body/arm_r")->localScale(), Vector3(2, 2, 2));
    Transform* head = Node(rig, "body/head");  // given as a matrix in the file
    // A matrix has to be split into position, rotation and scale. The identity rotation checked
    // below shows that the scale of 3 does not leak into it.
    EXPECT_TRUE(Near(head->localPosition(), Vector3(-0.25f, 1.5f, 0)));
    EXPECT_TRUE(Near(head->localScale(), Vector3(3, 3, 3)));
    EXPECT_TRUE(Near(head->localRotation(), Quaternion::identity()));
    EXPECT_EQ(Node(rig, "muzzle")->localPosition(), Vector3(0, 0, 2));

    // Each mesh in its node's space lands where the flattened mesh asset puts it.
    std::string error;
    auto flat = LoadGltfMesh(SS_TEST_DATA_DIR "/assets/models/rig.gltf", error);
    ASSERT_TRUE(flat) << error;
    std::vector<Vector3> placed;
    // The true argument includes inactive objects; without it the inactive template would yield no
    // filters and there would be nothing to compare.
    for (MeshFilter* f : rig->GetComponentsInChildren<MeshFilter>(true))
        for (Vector3 v : f->sharedMesh()->vertices())
            placed.push_back(f->transform()->TransformPoint(v));
    ASSERT_EQ(placed.size(), flat->vertices().size());
    // The comparison goes index by index, so both loaders must visit nodes and primitives in the
    // same order. The tolerance is wider than the default because the points pass through several
    // nested transforms.
    for (size_t i = 0; i < placed.size(); ++i)
        EXPECT_TRUE(Near(placed[i], flat->vertices()[i], 1e-4f)) << "vertex " << i;
    EXPECT_EQ(log.errors, std::vector<std::string>{});
}

TEST_F(ModelTest, MaterialsCarryTheBaseColourAndTheirDecodedTextures) {
    GameObject* rig = Rig();
    ASSERT_TRUE(rig);
    auto* arm = Node(rig, "body/arm_r")->gameObject()->GetComponent<MeshRenderer>();
    auto* head = Node(rig, "body/head")->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_TRUE(arm && head);
    // A node without a mesh stays a bare transform and gets no renderer.
    EXPECT_FALSE(Node(rig, "body/arm_r/hand_r")->gameObject()->GetComponent<MeshRenderer>());

    Material* skin = arm->sharedMaterial();
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->name, "Skin");
    EXPECT_EQ(skin->shader, ShaderKind::Lit);
    EXPECT_EQ(skin->color(), Color(1, 0.5f, 0.25f, 1));
    Texture2D* redGreen = skin->mainTexture();  // a data URI
    ASSERT_TRUE(redGreen);
    ASSERT_EQ(redGreen->width(), 2);
    // The two pixels differ, so a row decoded in the wrong order would show up here as green
    // before red.
    EXPECT_EQ(redGreen->GetPixel(0, 0), Color(1, 0, 0, 1));
    EXPECT_EQ(redGreen->GetPixel(1, 0), Color(0, 1, 0, 1));
    EXPECT_EQ(redGreen->filterMode, FilterMode::Point);
    EXPECT_EQ(redGreen->wrapMode, TextureWrapMode::Clamp);

    // Two primitives of two materials: two sub-meshes, the second sharing the arm's material.
    ASSERT_EQ(head->GetComponent<MeshFilter>()->sharedMesh()->subMeshCount(), 2);
    std::vector<Material*> slots = head->sharedMaterials();
    ASSERT_EQ(slots.size(), 2u);
    // Compares pointers: a material used by two nodes is built once, so changing it through one
    // renderer changes the other as well.
    EXPECT_EQ(slots[1], skin);
    // Slot i belongs to sub-mesh i, so the order of the slots has to match the order of the mesh's
    // triangle lists.
    Material* visor = slots[0];
    EXPECT_EQ(visor->shader, ShaderKind::LitTransparent);
    EXPECT_EQ(visor->cull, CullMode::Off);
    EXPECT_EQ(visor->color(), Color(0, 0, 1, 0.5f));
    ASSERT_TRUE(visor->mainTexture());  // held in a buffer view
    EXPECT_EQ(visor->mainTexture()->GetPixel(0, 0), Color(0, 0, 1, 1));
}

// Walks both trees in step and compares names and positions exactly, with no tolerance, since the
// two containers are expected to hold the same numbers. The sizes are asserted first because b is
// indexed by a's length.
TEST_F(ModelTest, ABinaryFileGivesTheSameTree) {
    std::string error;
    GameObject* binary = Resources::Load<GameObject>("models/rig_binary", &error);
    ASSERT_TRUE(binary) << error;
    std::vector<Transform*> a = Rig()->GetComponentsInChildren<Transform>(true),
                            b = binary->GetComponentsInChildren<Transform>(true);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 1; i < a.size(); ++i) {  // the roots are named after their files
        EXPECT_EQ(a[i]->gameObject()->name, b[i]->gameObject()->name);
        EXPECT_EQ(a[i]->localPosition(), b[i]->localPosition());
    }
    auto* head = Node(binary, "body/head")->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_TRUE(head && head->sharedMaterials().size() == 2);
    ASSERT_TRUE(head->sharedMaterials()[0]->mainTexture());  // in the binary chunk
    EXPECT_EQ(head->sharedMaterials()[0]->mainTexture()->GetPixel(0, 0), Color(0, 0, 1, 1));
}

TEST_F(ModelTest, CopiesShareTheAssetsAndFindTheirNodesByPath) {
    GameObject* rig = Rig();
    ASSERT_TRUE(rig);
    EXPECT_EQ(Rig(), rig);  // built once
    // Copies are made from the inactive template, yet come out active.
    GameObject* copy = Instantiate(rig);
    GameObject* other = Instantiate(rig);
    ASSERT_TRUE(copy && other);
    EXPECT_TRUE(copy->activeInHierarchy());
    // Fetches the mesh pointer through the tree of the given root, so the comparisons below show
    // that copies refer to one mesh instead of duplicating its vertices.
    auto meshOf = [](GameObject* root) {
        return root->transform()
            ->Find("body/arm_r")
            ->gameObject()
            ->GetComponent<MeshFilter>()
            ->sharedMesh();
    };
    EXPECT_EQ(meshOf(copy), meshOf(other));
    EXPECT_EQ(meshOf(copy), meshOf(rig));

    // A prop held at the hand follows the copy, not the template.
    copy->transform()->set_position({10, 0, 0});
    Transform* hand = Node(copy, "body/arm_r/hand_r");
    GameObject* knife = Scenes::Active().CreateObject("Knife");
    // With false the knife keeps its local pose, which is zero for a new object, and so lands
    // exactly on the hand. Keeping the world pose would leave it where it was created.
    knife->transform()->SetParent(hand, false);
    EXPECT_TRUE(Near(knife->transform()->position(), hand->position()));
    // The template's hand position serves as a position relative to the copy's root, which holds
    // because the template's root stands at the origin. The copy then adds its own shift of 10
    // along X.
    EXPECT_TRUE(Near(hand->position(), copy->transform()->TransformPoint(
                                           Node(rig, "body/arm_r/hand_r")->position())));
    EXPECT_EQ(Node(rig, "body/arm_r/hand_r")->childCount(), 0);
}

TEST_F(ModelTest, ClipsHoldTheirKeysMirroredWithPathsThatNameTheTreeNodes) {
    std::string error;
    auto* set = Resources::Load<AnimationClipSet>("models/rig", &error);
    ASSERT_TRUE(set) << error;
    const AnimationClip* wave = set->Find("wave");
    ASSERT_TRUE(wave);
    EXPECT_FLOAT_EQ(wave->length, 1);
    ASSERT_EQ(wave->curves.size(), 3u);

    const NodeCurve& turn = wave->curves[0];
    EXPECT_EQ(turn.path, "body/arm_r");
    EXPECT_EQ(turn.property, CurveProperty::Rotation);
    EXPECT_EQ(turn.interpolation, CurveInterpolation::Linear);
    EXPECT_EQ(turn.times, (std::vector<float>{0, 1}));
    ASSERT_EQ(turn.rotations.size(), 2u);
    EXPECT_TRUE(Near(turn.rotations[0], Quaternion::identity()));
    // Mirroring X keeps the sign of a turn about X but reverses turns about Y and Z. The file's
    // quarter turn (0, 0, +h, h) therefore arrives with a negative z.
    EXPECT_TRUE(Near(turn.rotations[1], Quaternion(0, 0, -kHalf, kHalf)));  // about Z, mirrored

    const NodeCurve& hop = wave->curves[1];
    EXPECT_EQ(hop.path, "body");
    EXPECT_EQ(hop.property, CurveProperty::Position);
    EXPECT_EQ(hop.interpolation, CurveInterpolation::Step);
    EXPECT_EQ(hop.times, (std::vector<float>{0, 0.5f}));
    // Positions change sign in X alone: the file's 1 and 4 become -1 and -4.
    EXPECT_EQ(hop.vectors, (std::vector<Vector3>{{-1, 2, 3}, {-4, 5, 6}}));

    // A cubic spline from 1 to 2 with flat ends, sampled into linear keys: halfway is 1.5.
    const NodeCurve& grow = wave->curves[2];
    EXPECT_EQ(grow.path, "body/arm_r/hand_r");
    EXPECT_EQ(grow.property, CurveProperty::Scale);
    EXPECT_EQ(grow.interpolation, CurveInterpolation::Linear);
    // Nine keys make eight intervals over the second, so key 4 falls on 0.5.
    ASSERT_EQ(grow.times.size(), 9u);
    EXPECT_FLOAT_EQ(grow.times[4], 0.5f);
    EXPECT_EQ(grow.vectors.front(), Vector3(1, 1, 1));
    EXPECT_TRUE(Near(grow.vectors[4], Vector3(1.5f, 1.5f, 1.5f)));
    EXPECT_EQ(grow.vectors.back(), Vector3(2, 2, 2));
    // With flat ends the value is 1 + 3t² - 2t³. For keys an eighth of a second apart the first
    // step grows by about 0.043 and the step up to the middle by about 0.184; straight
    // interpolation between the two ends would make them equal.
    EXPECT_LT(grow.vectors[1].x - 1, grow.vectors[4].x - grow.vectors[3].x);  // eases in

    GameObject* copy = Instantiate(Rig());
    // A curve finds its target by path, so a path that does not resolve in a copy would leave that
    // curve with nothing to move.
    for (const NodeCurve& c : wave->curves) EXPECT_TRUE(copy->transform()->Find(c.path)) << c.path;
}

TEST_F(ModelTest, DamagedFilesAreRefusedNamingTheFileAndTheFault) {
    const std::pair<const char*, const char*> cases[] = {
        {"truncated", "not a readable glTF file"},
        {"past_buffer", "accessor 0 runs past its buffer"},
        {"missing_mesh", "node 2 names a missing mesh"},
        {"loop", "node 0 is its own ancestor"},
        {"outside", "lies outside the model's folder"},
        {"nothing_here", "cannot read"},
    };
    for (auto [name, reason] : cases) {
        // Declares two strings: the path, and an error that starts empty for each case, so text
        // from an earlier failure cannot satisfy a later check.
        std::string path = std::string("models/") + name, error;
        EXPECT_FALSE(Resources::Load<GameObject>(path, &error)) << name;
        EXPECT_NE(error.find(reason), std::string::npos) << name << ": " << error;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    std::string error;
    // The tree and the clips of one file are loaded as separate resource types, each with its own
    // result. The message must give both the animation and the channel, as a file may hold many.
    EXPECT_FALSE(Resources::Load<AnimationClipSet>("models/standing", &error));
    EXPECT_NE(error.find("standing.gltf"), std::string::npos) << error;
    EXPECT_NE(error.find("animation \"wave\", channel 0 has key times that are not rising"),
              std::string::npos)
        << error;
    // Its tree is sound: only its animation is damaged.
    EXPECT_TRUE(Resources::Load<GameObject>("models/standing", &error)) << error;
}

TEST_F(ModelTest, AnImageClaimingAHugeSizeIsLeftOutWithAMessage) {
    // The load succeeds although the image is refused: the material stays, without a texture, and
    // the fault goes to the log.
    GameObject* rig = Resources::Load<GameObject>("models/huge_image");
    ASSERT_TRUE(rig);
    auto* arm = rig->transform()->Find("body/arm_r")->gameObject()->GetComponent<MeshRenderer>();
    EXPECT_FALSE(arm->sharedMaterial()->mainTexture());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(log.Has("huge_image.gltf: image 0: the image is 9000 x 9000 pixels"))
        << log.errors[0];
}

TEST_F(ModelTest, ASkinThatCannotPlayIsLeftOutWithAMessageAndItsMeshesStillLoad) {
    const std::pair<const char*, const char*> cases[] = {
        {"skinned", "skinned.gltf: skin 0 has a mesh without joints and weights"},
        {"snake_many_bones", "snake_many_bones.gltf: skin 0 has 66 bones, more than 64"},
    };
    for (auto [name, message] : cases) {
        // Cleared so that the count of one below applies to this case alone.
        log.errors.clear();
        GameObject* model = Resources::Load<GameObject>(std::string("models/") + name);
        ASSERT_TRUE(model) << name;
        // When the skin is dropped, its meshes fall back to plain renderers. Both searches include
        // inactive objects because the model is still a template.
        EXPECT_EQ(model->GetComponentsInChildren<SkinnedMeshRenderer>(true).size(), 0u) << name;
        EXPECT_FALSE(model->GetComponentsInChildren<MeshRenderer>(true).empty()) << name;
        ASSERT_EQ(log.errors.size(), 1u) << name;
        EXPECT_NE(log.errors[0].find(message), std::string::npos) << log.errors[0];
    }
}

// The snake: a strip from the foot (hips) up two units, its top row on the spine one unit up.
TEST_F(ModelTest, ASkinnedMeshIsCarriedByItsBonesInTheCopy) {
    GameObject* snake = Instantiate(Resources::Load<GameObject>("models/snake"));
    ASSERT_TRUE(snake);
    auto* skin =
        snake->transform()->Find("skin")->gameObject()->GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(skin);
    Transform* spine = Node(snake, "hips/spine");
    ASSERT_EQ(skin->bones.size(), 2u);
    // Instantiate has to redirect the bone references into the new tree. If they still pointed at
    // the template, turning the copy's spine would not bend the copy.
    EXPECT_EQ(skin->bones[0].get(), Node(snake, "hips"));
    EXPECT_EQ(skin->bones[1].get(), spine);  // the copy's own bones
    const Mesh* mesh = skin->sharedMesh();
    ASSERT_EQ(mesh->boneWeights().size(), 6u);
    // An even split between two bones, which is what lets the middle row follow the spine by half.
    EXPECT_EQ(mesh->boneWeights()[2].weight[1], 0.5f);
    ASSERT_EQ(mesh->bindposes.size(), 2u);

    snake->transform()->set_position({3, 0, 0});
    // At rest the bones stand where the mesh was bound: each vertex where the mesh has it.
    for (int v = 0; v < 6; ++v)
        EXPECT_TRUE(Near(skin->SkinnedVertex(v),
                         mesh->vertices()[static_cast<size_t>(v)] + Vector3(3, 0, 0)))
            << v;
    // A quarter turn of the spine about Z lays the top row toward −X; the middle row goes half.
    spine->set_localRotation(Quaternion::Euler(0, 0, 90));
    // The mean of a row's two vertices is its centre, which takes the strip's width out of the
    // expected values. The top centre stands one unit above the spine at (3, 1, 0); turned by 90
    // degrees, that offset (0, 1, 0) becomes (-1, 0, 0), giving (2, 1, 0).
    Vector3 top = (skin->SkinnedVertex(4) + skin->SkinnedVertex(5)) * 0.5f;
    Vector3 middle = (skin->SkinnedVertex(2) + skin->SkinnedVertex(3)) * 0.5f;
    EXPECT_TRUE(Near(top, Vector3(2, 1, 0)));
    EXPECT_TRUE(Near(middle, Vector3(3, 1, 0)));  // the pivot itself
    Bounds box = skin->bounds();
    box.extents += Vector3::one() * 1e-4f;  // the strip is flat: its box has no depth
    EXPECT_TRUE(box.Contains(top));
    EXPECT_TRUE(box.Contains(skin->SkinnedVertex(0)));
}

TEST_F(ModelTest, NestsInSceneFilesWithOverridesAndDamageRefusesTheWholeFile) {
    LoadResult r = SceneLoader::LoadFile(SS_TEST_DATA_DIR "/armed.scene.json", Scenes::Active());
    ASSERT_TRUE(r.ok()) << r.error;
    GameObject* gun = FindGameObject("Gun");
    ASSERT_TRUE(gun);
    EXPECT_EQ(gun->scene(), &Scenes::Active());
    EXPECT_EQ(gun->transform()->parent()->gameObject()->name, "Guard");
    EXPECT_TRUE(Near(gun->transform()->position(), Vector3(5, 0, 1)));
    auto* arm = gun->transform()->Find("body/arm_r")->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_TRUE(arm);
    EXPECT_FALSE(arm->castShadows);
    // The nested copy must be enabled even though the template it comes from is inactive.
    EXPECT_TRUE(arm->isActiveAndEnabled());
    EXPECT_TRUE(gun->transform()->Find("Flash"));
    // The same file is the flattened mesh asset too.
    auto* holder = FindGameObject("Holder")->GetComponent<MeshFilter>();
    EXPECT_EQ(holder->sharedMesh()->vertexCount(), 9);

    // Starts from an empty scene, so that the last check shows the failed load left nothing
    // behind. Objects from the first load would otherwise still be there.
    Scenes::ReplaceActive("Next");
    r = SceneLoader::LoadFile(SS_TEST_DATA_DIR "/broken_model.scene.json", Scenes::Active());
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("object 2 \"Gun\""), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("past_buffer.gltf"), std::string::npos) << r.error;
    EXPECT_TRUE(Scenes::Active().objects().empty());
}

TEST_F(ModelTest, AnAnimatorPlaysTheFileClipOnACopyHeadless) {
    RegisterAnimTypes();
    GameObject* guard = Instantiate(Rig());
    ASSERT_TRUE(guard);
    auto* animator = guard->AddComponent<Animator>();
    animator->controller = Resources::Load<AnimatorController>("anim/Rig");
    ASSERT_TRUE(animator->controller);
    Transform* body = Node(guard, "body");
    Transform* arm = Node(guard, "body/arm_r");
    Transform* hand = Node(guard, "body/arm_r/hand_r");
    // Taken before the first frame, while the Animator has not moved anything yet.
    Vector3 handAtRest = hand->position();

    Frames(15);  // a quarter second: the stepped hop has not come yet, the arm turns
    EXPECT_EQ(body->localPosition(), Vector3(-1, 2, 3));
    Vector3 handEarly = hand->position();
    EXPECT_GT(Vector3::Distance(handEarly, handAtRest), 0.1f);
    Frames(30);  // three quarters
    EXPECT_EQ(body->localPosition(), Vector3(-4, 5, 6));
    // Three quarters of a 90 degree turn is 67.5. One frame at 60 per second turns the arm by 1.5
    // degrees, so a tolerance of 2 allows for being a frame off.
    EXPECT_NEAR(Quaternion::Angle(arm->localRotation(), Quaternion::identity()), 67.5f, 2);
    EXPECT_GT(Vector3::Distance(hand->position(), handEarly), 1);
    // The eased scale is about 1.84 at 0.75 s, well past the midpoint value of 1.5.
    EXPECT_GT(hand->localScale().x, 1.5f);
    EXPECT_EQ(log.errors, std::vector<std::string>{});
}

TEST_F(ModelTest, AnAnimatorBendsASkinnedModelThroughItsBones) {
    RegisterAnimTypes();
    GameObject* snake = Instantiate(Resources::Load<GameObject>("models/snake"));
    ASSERT_TRUE(snake);
    auto* animator = snake->AddComponent<Animator>();
    animator->controller = Resources::Load<AnimatorController>("anim/Snake");
    ASSERT_TRUE(animator->controller);
    auto* skin =
        snake->transform()->Find("skin")->gameObject()->GetComponent<SkinnedMeshRenderer>();
    // Reads the vertices anew at each call, so the same lambda serves before and after the frames.
    auto top = [&] { return (skin->SkinnedVertex(4) + skin->SkinnedVertex(5)) * 0.5f; };
    EXPECT_TRUE(Near(top(), Vector3(0, 2, 0)));
    // The file turns the spine a quarter about its Z over a second, toward the file's −X: the
    // engine's +X, mirrored.
    Frames(30);
    // Halfway the spine has turned 45 degrees about its pivot at (0, 1, 0), which puts the end of
    // the unit-long upper part at (sin 45, 1 + cos 45). A frame's lag moves it by about 0.026,
    // inside the tolerance.
    EXPECT_TRUE(Near(top(), Vector3(std::sqrt(0.5f), 1 + std::sqrt(0.5f), 0), 0.05f));
    Frames(30);
    // The tolerance here is smaller than one frame's movement, so the clip must be on its last
    // key: neither a frame short nor wrapped back to the start.
    EXPECT_TRUE(Near(top(), Vector3(1, 1, 0), 1e-3f));
    EXPECT_EQ(log.errors, std::vector<std::string>{});
}

namespace {
// Adds the test assets to a fixture that renders. The assets are set up after the base and let go
// after the base has torn down, so they are still present while the base cleans up.
class ModelPixelTest : public PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        UseTestAssets();
    }
    void TearDown() override {
        PixelTest::TearDown();
        ForgetTestAssets();
    }
};
}  // namespace

// The model's left hand (+X in the file) is red. Seen from behind, as this camera sees it, a
// model viewer shows it on the left; so must the engine, with both closed blocks whole.
TEST_F(ModelPixelTest, SeenFromBehindTheModelsLeftIsOnTheLeftAndItsBlocksAreClosed) {
    MakeCamera();
    GameObject* sun = Scenes::Active().CreateObject("Sun");
    sun->AddComponent<Light>();  // shines along +Z, onto the blocks' backs
    GameObject* hands = Resources::Load<GameObject>("models/hands");
    ASSERT_TRUE(hands);
    GameObject* copy = Instantiate(hands);
    Graphics::Render();
    EXPECT_TRUE(Near(AtWorld({-0.6f, 0, 0}), Color::red(), 0.1f));
    EXPECT_TRUE(Near(AtWorld({0.6f, 0, 0}), Color::green(), 0.1f));
    // The gap between the two blocks shows the blue background, which also proves that they do not
    // meet in the middle.
    EXPECT_TRUE(Near(Center(), Color(0, 0, 1, 1)));
    // Turned a quarter, the right hand stands in front of the left: its side face shows.
    copy->transform()->set_localEulerAngles({0, 90, 0});
    // Moving the copy changes no pixels by itself; the image has to be drawn again before it is
    // sampled. The turn carries +X to -Z, the side where the camera stands.
    Graphics::Render();
    EXPECT_TRUE(Near(Center(), Color::green(), 0.1f));
}

TEST_F(ModelPixelTest, ASkinnedStripBendsOnScreenWithItsSpine) {
    MakeCamera();
    GameObject* sun = Scenes::Active().CreateObject("Sun");
    sun->AddComponent<Light>();
    GameObject* snake = Instantiate(Resources::Load<GameObject>("models/snake"));
    ASSERT_TRUE(snake);
    // Lowering the model by one unit puts the spine's pivot at the world origin. The upper half
    // then covers y from 0 to 1, and after the quarter turn it covers x from 0 to -1, so the two
    // sample points at 0.8 swap colours.
    snake->transform()->set_position({0, -1, 0});
    Graphics::Render();
    EXPECT_TRUE(Near(AtWorld({0, 0.8f, 0}), Color::red(), 0.1f));
    EXPECT_TRUE(Near(AtWorld({-0.8f, 0, 0}), Color(0, 0, 1, 1)));
    Node(snake, "hips/spine")->set_localRotation(Quaternion::Euler(0, 0, 90));
    Graphics::Render();
    EXPECT_TRUE(Near(AtWorld({0, 0.8f, 0}), Color(0, 0, 1, 1)));
    EXPECT_TRUE(Near(AtWorld({-0.8f, 0, 0}), Color::red(), 0.1f));
    EXPECT_TRUE(Near(AtWorld({0, -0.5f, 0}), Color::red(), 0.1f));  // the hips stay
}
