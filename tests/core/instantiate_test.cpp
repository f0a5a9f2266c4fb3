/*
 * Checks that Instantiate makes an independent copy of an object tree, using Linker as the probe
 * component. The copy function registered for Linker hands both objects and a remap table to
 * CopyValue, which works from the Fields list, so references into the tree land on the copies. The
 * two copying tests therefore call RegisterLinker before they build anything. The last test leaves
 * copying aside and checks what a Ref reads once its object is destroyed.
 */
#include "core_fixture.h"
#include "platform/core/field_copy.h"
#include "platform/core/type_registry.h"

using namespace platform;

namespace {

// Sits in a vector inside Linker, so remapping has to reach references nested in list elements
// too.
struct Slot {
    int count = 0;
    Ref<Transform> anchor;
    template <class V>
    void Fields(V& v) {
        v("count", count);
        v("anchor", anchor);
    }
};

class Linker : public Behaviour {
public:
    float speed = 0;
    Ref<GameObject> target;
    Ref<Linker> peer;
    std::vector<Slot> slots;
    int awakeCount = 0;
    int notSaved = 0;  // run-time state: not in the field list, so not copied

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("speed", speed);
        v("target", target);
        v("peer", peer);
        v("slots", slots);
    }
    void Awake() override {
        ++awakeCount;
        // Everything is in place when a copy wakes up.
        if (peer) ++peer->notSaved;
    }
};

void RegisterLinker() {
    ComponentType& t = TypeRegistry::Add("Linker", typeid(Linker));
    t.create = [] { return std::make_unique<Linker>(); };
    // The casts are static and unchecked: both components must really be Linkers.
    t.copy = [](const Component& from, Component& to, const RemapTable& remap) {
        CopyValue(static_cast<const Linker&>(from), static_cast<Linker&>(to), remap);
    };
}

}  // namespace

using InstantiateTest = CoreTest;

TEST_F(InstantiateTest, CopiesFieldsAndRemapsInternalReferences) {
    RegisterLinker();
    GameObject* outside = Scenes::Active().CreateObject("outside");
    GameObject* root = Scenes::Active().CreateObject("root");
    GameObject* child = Scenes::Active().CreateObject("child");
    child->transform()->SetParent(root->transform());
    child->transform()->set_localPosition({1, 2, 3});
    child->tag = "Loot";
    child->layer = 8;
    auto* a = root->AddComponent<Linker>();
    auto* b = child->AddComponent<Linker>();
    a->speed = 4.5f;
    a->target = child;
    a->peer = b;
    // One anchor inside the copied tree and one outside it: the first must move to the copy, the
    // second must stay.
    a->slots = {{1, child->transform()}, {2, outside->transform()}};
    b->target = outside;
    b->set_enabled(false);
    // A value the copy can't have by chance, so copying this field by mistake would show.
    a->notSaved = 99;

    GameObject* copy = Instantiate(root, Vector3{10, 0, 0}, Quaternion::identity());
    auto* ca = copy->GetComponent<Linker>();
    ASSERT_NE(ca, nullptr);
    GameObject* copiedChild = copy->transform()->GetChild(0)->gameObject();
    auto* cb = copiedChild->GetComponent<Linker>();
    EXPECT_EQ(ca->speed, 4.5f);
    EXPECT_EQ(ca->target.get(), copiedChild);
    EXPECT_EQ(ca->peer.get(), cb);
    EXPECT_EQ(ca->slots[0].anchor.get(), copiedChild->transform());
    EXPECT_EQ(ca->slots[1].anchor.get(), outside->transform());  // outside the tree: unchanged
    EXPECT_EQ(cb->target.get(), outside);
    EXPECT_FALSE(cb->enabled());
    EXPECT_EQ(ca->notSaved, 0);
    // A fresh Linker starts at 0 and ca's Awake adds 1 to its peer. Had peer still pointed at b,
    // the 1 would have gone there.
    EXPECT_EQ(cb->notSaved, 1);  // the copy's Awake saw its remapped peer
    EXPECT_EQ(ca->awakeCount, 1);
    EXPECT_EQ(copiedChild->tag, "Loot");
    EXPECT_EQ(copiedChild->layer, 8);
    // Root copy at x 10 plus the child's local x 1 gives 11; z is 0 + 3.
    Vector3 p = copiedChild->transform()->position();
    EXPECT_NEAR(p.x, 11, 1e-5f);
    EXPECT_NEAR(p.z, 3, 1e-5f);
}

TEST_F(InstantiateTest, CopyOfInactiveTemplateStaysAsleepUntilActivated) {
    RegisterLinker();
    GameObject* root = Scenes::Active().CreateObject("template");
    root->AddComponent<Linker>();
    root->SetActive(false);
    GameObject* copy = Instantiate(root);
    EXPECT_FALSE(copy->activeSelf());
    // awakeCount isn't in the field list, so 0 means that the copy's own Awake hasn't run.
    EXPECT_EQ(copy->GetComponent<Linker>()->awakeCount, 0);
    copy->SetActive(true);
    EXPECT_EQ(copy->GetComponent<Linker>()->awakeCount, 1);
}

TEST_F(InstantiateTest, DestroyedTargetReadsEmptyAndSlotReuseDoesNotRevive) {
    GameObject* a = Scenes::Active().CreateObject("a");
    Ref<GameObject> ref = a;
    DestroyImmediate(a);
    GameObject* b = Scenes::Active().CreateObject("b");  // likely takes the freed slot
    // Even when b sits where a was, the old Ref must not resolve to b.
    EXPECT_FALSE(ref);
    EXPECT_NE(ref.get(), b);
}
