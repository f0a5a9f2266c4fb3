// The fixture stage: objects and templates from files, physics, navigation and the frame loop
// working together. A walker loaded from its template walks around two walls and a crate into
// a trigger zone, whose enter message arrives once.
#include <string>
#include <vector>

#include "platform/core/object_pool.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/render/mesh.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene_manager.h"
#include "platform/tween/tween.h"
#include "platform/tween/tweens.h"
#include "tests/support/game_world_fixture.h"

using namespace platform;

namespace {

// Counts what enters and leaves the zone it sits on.
class EnterCounter : public Behaviour {
public:
    std::vector<std::string> enters, exits;
    void OnTriggerEnter(Collider& other) override { enters.push_back(other.gameObject()->name); }
    void OnTriggerExit(Collider& other) override { exits.push_back(other.gameObject()->name); }
};

struct Footprint {
    const char* name;
    Vector2 lo, hi;  // ground corners
};

// Where the walker's centre must never be: the walls and the crate, grown by most of the 0.5
// margin the mesh keeps from them.
const Footprint kWalls[] = {{"WallLeft", {6.5f, 0}, {7.5f, 7.3f}},
                            {"WallRight", {10.0f, 2.7f}, {11.0f, 10}}};
constexpr Vector2 kCrate{4.3f, 5};
constexpr float kCrateClearance = 1.0f;  // half its width (0.6) and most of the margin

class StageTest : public GameWorldTest {
protected:
    StageTest() : GameWorldTest({SS_TEST_DATA_DIR, ShippedAssets()}) {}
    void SetUp() override {
        GameWorldTest::SetUp();
        RegisterComponent<EnterCounter>("EnterCounter");
    }

    // Sends the stage's walker to the zone and runs frames until it has stopped there a while.
    void WalkIntoTheZone() {
        auto* agent = FindObjectOfType<NavMeshAgent>();
        auto* zone = FindObjectOfType<EnterCounter>();
        ASSERT_TRUE(agent && zone);
        ASSERT_TRUE(NavMesh::hasData());
        ASSERT_TRUE(agent->isOnNavMesh());
        Transform* t = agent->transform();
        // On the mesh's floor, up to the rounding of the navigation library's height query
        // (which differs by a few ulps where the processor fuses multiply-adds).
        EXPECT_LT(Vector3::Distance(t->position(), Vector3(2, 2, 0)), 1e-5f);
        EXPECT_TRUE(zone->enters.empty());

        ASSERT_TRUE(agent->SetDestination(zone->transform()->position()));
        EXPECT_GT(agent->remainingDistance(), 17.0f)
            << "the S-shaped way round (11 straight), at once";
        float last = agent->remainingDistance();
        int frame = 0, stoppedFor = 0;
        for (; frame < 60 * 20 && stoppedFor < 60; ++frame) {
            Frames(1);
            Vector3 p = t->position();
            for (const Footprint& w : kWalls)
                ASSERT_FALSE(p.x > w.lo.x && p.x < w.hi.x && p.y > w.lo.y && p.y < w.hi.y)
                    << "into " << w.name << " at " << p.x << ", " << p.y << ", frame " << frame;
            ASSERT_GT(Vector2::Distance(p, kCrate), kCrateClearance) << "frame " << frame;
            ASSERT_NEAR(p.z, 0, 0.02f) << "on the floor";
            ASSERT_LT(Vector3::Distance(t->up(), {0, 0, -1}), 1e-4f) << "upright";
            EXPECT_LE(agent->remainingDistance(), last + 0.05f) << "frame " << frame;
            last = agent->remainingDistance();
            stoppedFor = agent->hasPath() ? 0 : stoppedFor + 1;
        }
        ASSERT_EQ(stoppedFor, 60) << "still walking after " << frame << " frames";

        EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance);
        EXPECT_LE(Vector2::Distance(t->position(), agent->destination()),
                  agent->stoppingDistance + 0.05f);
        EXPECT_EQ(zone->enters, std::vector<std::string>{"Walker"});
        EXPECT_TRUE(zone->exits.empty());
        // The last leg runs up from under the right wall: the walker faces along it.
        EXPECT_GT(t->forward().y, 0.5f);
        EXPECT_NEAR(Mathf::DeltaAngle(agent->facing(), NavMeshAgent::HeadingOf(t->rotation())), 0,
                    1e-3f);
    }
};

}  // namespace

TEST_F(StageTest, WalkerGoesAroundTheWallsIntoTheZoneWhichHearsItOnce) {
    ASSERT_TRUE(SceneManager::LoadScene("Stage")) << (errors.empty() ? "" : errors[0]);
    WalkIntoTheZone();

    // A reload is a fresh stage: its own mesh (the old stage's end leaves it alone), walker
    // and zone, and the walk goes the same way again.
    Ref<GameObject> oldStage = FindGameObject("Stage");
    ASSERT_TRUE(SceneManager::ReloadActiveScene());
    EXPECT_FALSE(oldStage);
    WalkIntoTheZone();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The world fixture itself: the test's own files beside the shipped assets, and every global
// back at its start when the next test sets up.
TEST_F(StageTest, OwnFilesAndShippedAssetsLoadTogether) {
    ASSERT_TRUE(SceneManager::LoadScene("Stage")) << (errors.empty() ? "" : errors[0]);
    EXPECT_NE(Resources::Load<Mesh>("meshes/Cube"), nullptr);  // only in the shipped assets
    EXPECT_EQ(Resources::Load<Mesh>("meshes/Nothing"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(SS_TEST_DATA_DIR ", " + ShippedAssets()), std::string::npos)
        << errors[0];
}

TEST_F(StageTest, EveryGlobalStartsAfresh) {
    int firstDraw = Random::Range(0, 1 << 30);
    ASSERT_TRUE(SceneManager::LoadScene("Stage"));
    GameObject* keeper = Scenes::Active().CreateObject("keeper");
    DontDestroyOnLoad(keeper);
    ObjectPool::CreatePool(keeper, 2);
    int tween = Tween::Value<float>(keeper, 0, 1, 10, [](float) {}).id();
    Prefs::SetInt("Coins", 40);
    Physics::set_gravity({0, 0, 1});
    int ground = LayerMask::NameToLayer("Ground");
    Physics::IgnoreLayerCollision(ground, ground);
    Time::set_timeScale(0.5f);
    Input::InjectPointerDown(0, {10, 10});
    Frames(3);
    ASSERT_TRUE(NavMesh::hasData());
    ASSERT_EQ(Input::touchCount(), 1);
    ASSERT_TRUE(Tweens::IsTweening(tween));

    TearDown();
    SetUp();
    EXPECT_EQ(Random::Range(0, 1 << 30), firstDraw);
    EXPECT_TRUE(Scenes::Active().objects().empty());
    EXPECT_TRUE(Scenes::Persistent().objects().empty());
    EXPECT_FALSE(Tweens::IsTweening(tween));
    EXPECT_FALSE(Prefs::HasKey("Coins"));
    EXPECT_EQ(Physics::gravity(), Vector3(0, 0, 9.81f));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(ground, ground));
    EXPECT_EQ(Time::time(), 0);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(NavMesh::hasData());
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Resources::PathOf(Resources::Load<Mesh>("meshes/Cube")), "meshes/Cube");
    EXPECT_TRUE(errors.empty()) << errors.front();
}
