/*
 * These tests place overlapping colliders in a small scene, run a chosen number of physics steps,
 * and compare the text gathered by TriggerLog components with an exact list. Exact lists catch a
 * missing message, a repeated one and a wrong order alike. A parameter table covers which pairs of
 * sides send Enter at all, and a shared fixture then follows one pair through moving, disabling,
 * destroying and layer changes. The logs have to be attached before the step that should fill
 * them, since messages are sent as steps run.
 */
#include "physics_fixture.h"

using namespace platform;

namespace {

// None leaves the object with a collider and no Rigidbody, which the case names call static.
enum class BodyKind { None, Kinematic, Dynamic };

struct Side {
    bool trigger;
    BodyKind body;
};

// One row describes both objects of a pair. The enters flag covers the two sides together, so no
// row can expect a message on one side only.
struct TriggerCase {
    const char* name;
    Side a, b;
    bool enters;
};

// Gravity is off so that a dynamic body is not pulled away from its partner during the steps. With
// None nothing is added, and the object stays a bare collider.
void AddBody(GameObject* go, BodyKind kind) {
    if (kind == BodyKind::None) return;
    auto* rb = go->AddComponent<Rigidbody>();
    rb->isKinematic = kind == BodyKind::Kinematic;
    rb->useGravity = false;
}

}  // namespace

class TriggerTable : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerTable, EntersOnceOnBothSidesOrNever) {
    const TriggerCase& c = GetParam();
    // The unit boxes have centres 0.5 apart, so A covers x -0.5 to 0.5 and B covers 0 to 1. They
    // overlap from the start, and whether Enter is sent depends on the kinds of the two sides
    // alone.
    GameObject* a = Make("A", {0, 0, 0});
    GameObject* b = Make("B", {0.5f, 0, 0});
    Box(a, {1, 1, 1}, c.a.trigger);
    Box(b, {1, 1, 1}, c.b.trigger);
    AddBody(a, c.a.body);
    AddBody(b, c.b.body);
    auto* logA = a->AddComponent<TriggerLog>();
    auto* logB = b->AddComponent<TriggerLog>();
    // Five steps rather than one, so that an Enter repeated while the pair stays together would
    // lengthen the list and fail the comparison.
    Steps(5);
    using V = std::vector<std::string>;
    // Each log names the other object: A records B, and B records A.
    EXPECT_EQ(logA->calls, c.enters ? V{"Enter:B"} : V{});
    EXPECT_EQ(logB->calls, c.enters ? V{"Enter:A"} : V{});
}

// In these rows Enter needs a trigger on at least one side and a Rigidbody on at least one side,
// and a kinematic body is enough. The two static pairs fail for want of a body, and the last row
// for want of a trigger. The lambda turns each row's name into the test's suffix, so names must be
// unique and free of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Pairs, TriggerTable,
                         ::testing::Values(TriggerCase{"DynamicTriggerVsStaticSolid",
                                                       {true, BodyKind::Dynamic},
                                                       {false, BodyKind::None},
                                                       true},
                                           TriggerCase{"StaticTriggerVsKinematicSolid",
                                                       {true, BodyKind::None},
                                                       {false, BodyKind::Kinematic},
                                                       true},
                                           TriggerCase{"KinematicTriggerVsKinematicTrigger",
                                                       {true, BodyKind::Kinematic},
                                                       {true, BodyKind::Kinematic},
                                                       true},
                                           TriggerCase{"StaticTriggerVsStaticSolid",
                                                       {true, BodyKind::None},
                                                       {false, BodyKind::None},
                                                       false},
                                           TriggerCase{"StaticTriggerVsStaticTrigger",
                                                       {true, BodyKind::None},
                                                       {true, BodyKind::None},
                                                       false},
                                           TriggerCase{"KinematicSolidVsStaticSolid",
                                                       {false, BodyKind::Kinematic},
                                                       {false, BodyKind::None},
                                                       false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ChildColliderOfABodyMessagesItsObjectAndTheBodyObject) {
    // The parent carries the body but no collider, and the child carries the collider but no body.
    // One contact with the wall is therefore reported to both of them.
    GameObject* parent = Make("Body", {0, 0, 0});
    auto* rb = parent->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    GameObject* child = Make("Child", {0, 0, 0}, parent->transform());
    Box(child, {1, 1, 1}, true);
    GameObject* wall = Make("Wall", {0.5f, 0, 0});
    Box(wall, {1, 1, 1});
    auto* parentLog = parent->AddComponent<TriggerLog>();
    auto* childLog = child->AddComponent<TriggerLog>();
    auto* wallLog = wall->AddComponent<TriggerLog>();
    Steps(2);
    EXPECT_EQ(parentLog->calls, std::vector<std::string>{"Enter:Wall"});
    EXPECT_EQ(childLog->calls, std::vector<std::string>{"Enter:Wall"});
    // The wall hears of the contact once, under the name of the object that holds the collider and
    // not of the one that holds the body.
    EXPECT_EQ(wallLog->calls, std::vector<std::string>{"Enter:Child"});
}

// Starts each test with a pair already in contact: a static trigger box covering -1 to 1 on each
// axis and a kinematic ball of radius 0.5 at its centre. The step in SetUp has sent the first
// message, so expected lists in the derived tests begin with "Enter:Mover".
class TriggerSequence : public PhysicsTest {
protected:
    GameObject* mover = nullptr;
    GameObject* zone = nullptr;
    TriggerLog* log = nullptr;
    void SetUp() override {
        zone = Make("Zone", {0, 0, 0});
        Box(zone, {2, 2, 2}, true);
        mover = Make("Mover", {0, 0, 0});
        mover->AddComponent<SphereCollider>()->radius = 0.5f;
        // The zone has no body, so this one is what lets the pair send messages. Being kinematic,
        // the ball stays where a test puts it.
        mover->AddComponent<Rigidbody>()->isKinematic = true;
        log = zone->AddComponent<TriggerLog>();
        Steps(1);
    }
};

TEST_F(TriggerSequence, ExitOnceAndMovingBackEntersAgain) {
    // At x 10 the ball is far outside the box. At x 0.5 it covers 0 to 1 and is inside again.
    // Three steps at each place would show an Exit or Enter sent twice.
    mover->transform()->set_position({10, 0, 0});
    Steps(3);
    mover->transform()->set_position({0.5f, 0, 0});
    Steps(3);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Enter:Mover", "Exit:Mover", "Enter:Mover"}));
}

TEST_F(TriggerSequence, DisablingOrDeactivatingSendsNoExitAndReturningEntersAgain) {
    auto* collider = mover->GetComponent<SphereCollider>();
    collider->set_enabled(false);
    // Steps run while the collider is off, so an Exit sent for it would appear between the Enters.
    // The three Enters come from SetUp, the enabling and the reactivation.
    Steps(2);
    collider->set_enabled(true);
    Steps(2);
    mover->SetActive(false);
    Steps(2);
    mover->SetActive(true);
    Steps(2);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Enter:Mover", "Enter:Mover", "Enter:Mover"}));
}

TEST_F(TriggerSequence, DestroyedColliderDropsItsPairSilently) {
    Destroy(mover);
    Steps(3);
    EXPECT_EQ(log->calls, std::vector<std::string>{"Enter:Mover"});
}

// A trap that hurts while it is on asks its trigger what is inside now instead of keeping a
// list of its own from the messages, which a disabled collider never leaves.
TEST_F(TriggerSequence, OverlappingCollidersIsWhatIsInsideNow) {
    // Each name is followed by a space, so the text shows order and number as well as membership,
    // and an empty text means that nothing is inside.
    auto inside = [](const Collider* c) {
        std::string names;
        for (Collider* other : c->OverlappingColliders()) names += other->gameObject()->name + " ";
        return names;
    };
    auto* zoneBox = zone->GetComponent<BoxCollider>();
    auto* moverBall = mover->GetComponent<SphereCollider>();
    EXPECT_EQ(inside(zoneBox), "Mover ");
    // The query works from the solid side too: the ball lists the trigger it is in.
    EXPECT_EQ(inside(moverBall), "Zone ");

    GameObject* second = Make("Second", {0.5f, 0, 0});
    second->AddComponent<SphereCollider>();
    second->AddComponent<Rigidbody>()->isKinematic = true;
    EXPECT_EQ(inside(zoneBox), "Mover ");  // contacts are found at the physics step
    Steps(1);
    EXPECT_EQ(inside(zoneBox), "Mover Second ");

    // Disabling takes a collider out of the answer at once, with no step between. Enabling it
    // further down needs a step before it is found again.
    moverBall->set_enabled(false);
    EXPECT_EQ(inside(zoneBox), "Second ");
    Destroy(second);
    EXPECT_EQ(inside(zoneBox), "Second ");  // until the frame's destroys
    // This step carries out the pending destroy. The ball is still disabled, so nothing is left
    // inside.
    Steps(1);
    EXPECT_EQ(inside(zoneBox), "");
    moverBall->set_enabled(true);
    EXPECT_EQ(inside(zoneBox), "");
    Steps(1);
    EXPECT_EQ(inside(zoneBox), "Mover ");
    mover->SetActive(false);
    EXPECT_EQ(inside(zoneBox), "");
    mover->SetActive(true);
    Steps(1);
    // Disabling the zone empties both views of the pair, not just its own.
    zoneBox->set_enabled(false);
    EXPECT_EQ(inside(zoneBox), "");
    EXPECT_EQ(inside(moverBall), "");
    // The Enters come from SetUp, Second's arrival, the ball's enabling and its reactivation. The
    // disabled and destroyed colliders in between add no Exit.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Enter:Mover", "Enter:Second", "Enter:Mover",
                                                    "Enter:Mover"}));
}

TEST_F(TriggerSequence, IgnoredLayerPairNeitherEntersNorStays) {
    int layer = LayerMask::NameToLayer("Bullet");
    ASSERT_GE(layer, 0);
    // Both objects go on the same layer because the ignored pair is that layer with itself. A pair
    // that becomes ignored while in contact ends with an Exit, unlike one whose collider is
    // disabled.
    mover->layer = layer;
    zone->layer = layer;
    Steps(2);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Enter:Mover", "Exit:Mover"}));
}

TEST_F(TriggerSequence, HandlerThatDisablesTheOtherColliderIsSafe) {
    struct Disabler : Behaviour {
        void OnTriggerEnter(Collider& other) override { other.set_enabled(false); }
    };
    GameObject* second = Make("Second", {0, 0, 0});
    second->AddComponent<SphereCollider>()->radius = 0.5f;
    second->AddComponent<Rigidbody>()->isKinematic = true;
    // Added after the step in SetUp, so Mover's Enter has already gone out and the handler acts on
    // Second alone.
    zone->AddComponent<Disabler>();
    Steps(2);
    EXPECT_FALSE(second->GetComponent<SphereCollider>()->enabled());
    // The collider switched off inside its own Enter message is gone from the list, while the
    // other contact is kept.
    EXPECT_EQ(zone->GetComponent<BoxCollider>()->OverlappingColliders(),
              std::vector<Collider*>{mover->GetComponent<SphereCollider>()});
    Steps(2);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Enter:Mover", "Enter:Second"}));
}

// Messages after a step describe the poses after it, for simulated bodies too: a ball at
// 0.2 per step first touches the zone (x 1.05 to 2.05) in the third step, which moves it to
// x 0.6, and leaves it in the step that takes it from x 2.4 to 2.6. Passing through the
// zone's centre must not hold the pair open afterwards.
TEST_F(PhysicsTest, DynamicBodyEntersAndExitsInTheStepThatMovesItThere) {
    GameObject* zone = Make("Zone", {1.55f, 0, 0});
    Box(zone, {1, 1, 1}, true);
    GameObject* ball = Make("Ball", {0, 0, 0});
    auto* rb = Ball(ball, false);
    rb->set_velocity({10, 0, 0});
    auto* log = zone->AddComponent<TriggerLog>();
    // After two steps the ball is at x 0.4 and its front edge at 0.9, short of 1.05. The third
    // step brings the edge to 1.1.
    Steps(2);
    EXPECT_TRUE(log->calls.empty());
    Steps(1);
    EXPECT_EQ(log->calls, std::vector<std::string>{"Enter:Ball"});
    // Twelve steps in all put the rear edge at 1.9, still inside 2.05. The next step moves it to
    // 2.1. Both crossings clear the zone's edge by 0.05, so rounding does not decide the step.
    Steps(9);  // x 2.4
    EXPECT_EQ(log->calls.size(), 1u);
    Steps(1);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Enter:Ball", "Exit:Ball"}));
}
