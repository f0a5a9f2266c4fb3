#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitive_mesh.h"
#include "render_fixture.h"

using namespace platform;

namespace {

// Writes down what its object's renderer is told, in order.
class VisibilityProbe : public Behaviour {
public:
    std::string heard;
    void OnBecameVisible() override { heard += "+"; }
    void OnBecameInvisible() override { heard += "-"; }
};

Camera* Looking(const char* name, Vector3 at, const char* tag = "Untagged") {
    GameObject* go = Scenes::Active().CreateObject(name);
    go->tag = tag;
    go->transform()->set_position(at + Vector3(0, 0, -10));
    return go->AddComponent<Camera>();
}

VisibilityProbe* Crate(Vector3 at) {
    GameObject* go = CreatePrimitive(PrimitiveType::Cube);
    go->transform()->set_position(at);
    return go->AddComponent<VisibilityProbe>();
}

// Headless frames: no GL context, yet the cameras decide as they would if they drew.
class VisibilityTest : public RenderTest {
protected:
    void SetUp() override { Graphics::Install(); }
    void TearDown() override {
        Graphics::Uninstall();
        RenderTest::TearDown();
    }
};

}  // namespace

TEST_F(VisibilityTest, HeadlessTheCamerasTellRenderersWhenTheyComeAndGo) {
    Camera* cam = Looking("Main Camera", {0, 0, 0}, "MainCamera");
    VisibilityProbe* crate = Crate({0, 0, 0});
    VisibilityProbe* far = Crate({500, 0, 0});
    auto* renderer = crate->GetComponent<MeshRenderer>();
    Frames(2);
    EXPECT_EQ(crate->heard, "+");  // once, not every frame
    EXPECT_TRUE(renderer->isVisible());
    EXPECT_EQ(far->heard, "");

    crate->transform()->set_position({500, 0, 0});
    far->transform()->set_position({0, 0, 0});
    Frames(2);
    EXPECT_EQ(crate->heard, "+-");
    EXPECT_EQ(far->heard, "+");
    // Half out of view is still in view.
    crate->transform()->set_position({cam->aspect() * 10 * std::tan(0.5236f) + 0.4f, 0, 0});
    Frames(1);
    EXPECT_EQ(crate->heard, "+-+");

    // Off the camera's layers is out of view.
    crate->gameObject()->layer = 5;
    cam->cullingMask = ~(1 << 5);
    Frames(1);
    EXPECT_EQ(crate->heard, "+-+-");
    cam->cullingMask = -1;
    Frames(1);
    EXPECT_EQ(crate->heard, "+-+-+");

    // Disabling drops it silently; enabled again in view, it is seen again.
    renderer->set_enabled(false);
    Frames(1);
    EXPECT_FALSE(renderer->isVisible());
    EXPECT_EQ(crate->heard, "+-+-+");
    renderer->set_enabled(true);
    Frames(1);
    EXPECT_EQ(crate->heard, "+-+-++");

    // A second camera sees for itself, as it would drawn; without an enabled camera nothing
    // is in view.
    Camera* side = Looking("Side Camera", {500, 0, 0});
    Frames(1);
    EXPECT_EQ(crate->heard, "+-+-++");
    EXPECT_EQ(far->heard, "+");
    side->transform()->set_position({1000, 0, 0});
    cam->set_enabled(false);
    Frames(1);
    EXPECT_EQ(crate->heard, "+-+-++-");
    EXPECT_EQ(far->heard, "+-");
}

TEST_F(VisibilityTest, AHandlerMayDestroyARendererThatWasAboutToHear) {
    Looking("Main Camera", {0, 0, 0}, "MainCamera");
    VisibilityProbe* a = Crate({0, 0, 0});
    VisibilityProbe* b = Crate({0.5f, 0, 0});
    struct Spoiler : public Behaviour {
        GameObject* victim = nullptr;
        void OnBecameVisible() override {
            if (victim) DestroyImmediate(victim);
            victim = nullptr;
        }
    };
    a->gameObject()->AddComponent<Spoiler>()->victim = b->gameObject();
    b->gameObject()->AddComponent<Spoiler>()->victim = a->gameObject();
    Frames(1);  // whichever hears first destroys the other before its turn
    std::vector<VisibilityProbe*> left = FindObjectsOfType<VisibilityProbe>();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->heard, "+");
}

using VisibilityPixelTest = PixelTest;

TEST_F(VisibilityPixelTest, DrawnFramesCountEveryCameraThatDraws) {
    Graphics::Install();
    MakeCamera();  // the main camera, looking at the origin
    Camera* side = Looking("Side Camera", {40, 0, 0});
    side->depth = 1;
    VisibilityProbe* crate = Crate({40, 0, 0});
    Frames(1);
    EXPECT_EQ(crate->heard, "+");
    side->set_enabled(false);
    Frames(1);
    EXPECT_EQ(crate->heard, "+-");
    Graphics::Uninstall();
}
