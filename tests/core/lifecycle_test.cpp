/*
 * Checks when behaviours get their callbacks, and how destruction, lookups, scene changes and time
 * scaling act on live objects. The callback tests attach a Recorder that writes "label.Callback"
 * lines to the fixture's log, run some frames, and compare the log with the exact order expected.
 * They clear the log between steps so that each comparison covers one step only. The other tests
 * build small trees and read the scene, Ref or Time state directly.
 */
#include "core_fixture.h"
#include "platform/core/time.h"

using namespace platform;

namespace {

// Fills in log and label before Attach, because on an active object Attach runs Awake and OnEnable
// at once and both are logged. The Recorder keeps only a pointer to the log, so the log has to
// outlive it. Without a go, it creates an object named after the label.
Recorder* MakeRecorder(std::vector<std::string>& log, const std::string& label,
                       GameObject* go = nullptr) {
    if (!go) go = Scenes::Active().CreateObject(label);
    auto r = std::make_unique<Recorder>();
    r->log = &log;
    r->label = label;
    return static_cast<Recorder*>(go->Attach(std::move(r)));
}

// Counts its own updates; another behaviour may add it during a frame.
class Spawner : public Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    bool spawned = false;
    void Update() override {
        // Without this guard every later frame would add another "late" object.
        if (spawned) return;
        spawned = true;
        MakeRecorder(*log, "late");
    }
};

}  // namespace

using LifecycleTest = CoreTest;

TEST_F(LifecycleTest, FrameOrderAndStartBeforeFirstUpdate) {
    MakeRecorder(log, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    log.clear();
    // 0.02 is exactly one fixed step, so one FixedUpdate runs, and Start comes before even that.
    Engine::Frame(0.02f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    log.clear();
    Engine::Frame(0.01f);  // not enough time for a fixed step
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DisableAndDeactivateStopCalls) {
    Recorder* r = MakeRecorder(log, "a");
    Frames(1);
    log.clear();
    r->set_enabled(false);
    // A frame is run so that a stray Update would appear next to OnDisable.
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable"}));
    log.clear();
    r->set_enabled(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnEnable"}));
    log.clear();
    r->gameObject()->SetActive(false);
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable"}));
}

TEST_F(LifecycleTest, ChildOfInactiveParentWakesWithIt) {
    GameObject* parent = Scenes::Active().CreateObject("parent");
    parent->SetActive(false);
    GameObject* child = Scenes::Active().CreateObject("child");
    child->transform()->SetParent(parent->transform());
    // The child is active itself; only its parent is off. That is enough to hold back Awake, so
    // attaching logs nothing.
    MakeRecorder(log, "c", child);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(log.empty());
    // Waking happens inside this call, with no frame needed.
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST_F(LifecycleTest, BehaviourAddedDuringUpdateStartsNextFrame) {
    auto* s = Scenes::Active().CreateObject("spawner")->AddComponent<Spawner>();
    // Setting this after AddComponent is early enough, as Spawner first reads it in Update.
    s->log = &log;
    Frames(1);
    // The new object wakes in the middle of the frame but gets no Start, Update or LateUpdate
    // until the next one.
    EXPECT_EQ(log, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    log.clear();
    Time::set_fixedDeltaTime(1.0f);  // keep fixed steps out of this frame
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
    // The step length is static and not tied to this test's objects, so it is put back by hand.
    Time::set_fixedDeltaTime(0.02f);
}

TEST_F(LifecycleTest, DestroyIsDeferredAndRefsReadEmptyAfter) {
    Recorder* r = MakeRecorder(log, "a");
    GameObject* child = Scenes::Active().CreateObject("child");
    child->transform()->SetParent(r->transform());
    // One Ref each to the object, its component and its child: destroying the object must empty
    // all three.
    Ref<GameObject> goRef = r->gameObject();
    Ref<Recorder> compRef = r;
    Ref<GameObject> childRef = child;
    Frames(1);
    log.clear();
    Destroy(r->gameObject());
    EXPECT_TRUE(goRef);  // still there until the frame ends
    Frames(1);
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(childRef);
    ASSERT_GE(log.size(), 2u);  // it still got this frame's updates
    // Only the tail is compared, since the number of update lines before it depends on whether a
    // fixed step fell into the frame.
    EXPECT_EQ(log[log.size() - 2], "a.OnDisable");
    EXPECT_EQ(log.back(), "a.OnDestroy");
    EXPECT_TRUE(Scenes::Active().objects().empty());
}

TEST_F(LifecycleTest, DestroyingPartOfASceneKeepsTheRestInOrder) {
    // Joins the names in the scene's list order, so one string checks both which objects are left
    // and their order.
    auto names = [] {
        std::string out;
        for (auto& go : Scenes::Active().objects()) out += go->name;
        return out;
    };
    Transform* holder = Scenes::Active().CreateObject("H")->transform();
    for (const char* name : {"a", "b", "c", "d"})
        Scenes::Active().CreateObject(name)->transform()->SetParent(holder);
    Scenes::Active().CreateObject("e");
    // Removes from the middle, later child first: H a b c d e loses b, then a, and the new f goes
    // to the end.
    DestroyImmediate(holder->Find("b")->gameObject());
    DestroyImmediate(holder->Find("a")->gameObject());
    Scenes::Active().CreateObject("f");
    EXPECT_EQ(names(), "Hcdef");
    EXPECT_EQ(holder->childCount(), 2);
    EXPECT_EQ(holder->GetChild(0)->gameObject()->name, "c");

    Ref<GameObject> c = holder->Find("c")->gameObject();
    // Takes c and d along with the holder, leaving only e and f.
    DestroyImmediate(holder->gameObject());
    EXPECT_FALSE(c);
    EXPECT_EQ(names(), "ef");
    DestroyImmediate(FindGameObject("f"));
    EXPECT_EQ(names(), "e");
}

TEST_F(LifecycleTest, DestroyComponentAndDelayedDestroy) {
    Recorder* r = MakeRecorder(log, "a");
    GameObject* go = r->gameObject();
    Ref<Recorder> ref = r;
    Destroy(r);
    Frames(1);
    EXPECT_FALSE(ref);
    // Destroying a component leaves its object alive, so go can still be used here.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    Ref<GameObject> goRef = go;
    Destroy(go, 0.5f);
    // Frames are 1/60 s: 20 of them make about 0.33 s, short of the 0.5 s delay, and 40 make about
    // 0.67 s, past it.
    Frames(20);
    EXPECT_TRUE(goRef);
    Frames(20);
    EXPECT_FALSE(goRef);
}

TEST_F(LifecycleTest, ComponentLookups) {
    GameObject* root = Scenes::Active().CreateObject("root");
    GameObject* mid = Scenes::Active().CreateObject("mid");
    GameObject* leaf = Scenes::Active().CreateObject("leaf");
    mid->transform()->SetParent(root->transform());
    leaf->transform()->SetParent(mid->transform());
    auto* top = root->AddComponent<Recorder>();
    auto* bottom = leaf->AddComponent<Recorder>();
    // The upward search starts at the object itself, so leaf finds its own component before the
    // root's.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), bottom);
    EXPECT_EQ(mid->GetComponentInParent<Recorder>(), top);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), bottom);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 2u);
    leaf->SetActive(false);
    // Inactive objects are skipped unless the caller passes true.
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(true), bottom);
    EXPECT_EQ(FindObjectOfType<Recorder>(), top);
    root->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    // Find goes by path and still reaches inactive objects.
    EXPECT_EQ(root->transform()->Find("mid/leaf"), leaf->transform());
}

TEST_F(LifecycleTest, PersistentObjectsSurviveSceneReplacement) {
    GameObject* keep = Scenes::Active().CreateObject("keep");
    GameObject* child = Scenes::Active().CreateObject("child");
    child->transform()->SetParent(keep->transform());
    Ref<GameObject> gone = Scenes::Active().CreateObject("gone");
    // Only the root is named here; its child has to move to the persistent scene with it.
    DontDestroyOnLoad(keep);
    Scenes::ReplaceActive("Next");
    EXPECT_FALSE(gone);
    EXPECT_EQ(keep->scene(), &Scenes::Persistent());
    EXPECT_EQ(child->scene(), &Scenes::Persistent());
    EXPECT_EQ(FindGameObject("child"), child);
}

TEST_F(LifecycleTest, ObjectsFollowTheSceneOfTheirRoot) {
    GameObject* manager = Scenes::Active().CreateObject("manager");
    DontDestroyOnLoad(manager);
    GameObject* prefab = Scenes::Templates().CreateObject("prefab");
    Scenes::Templates().CreateObject("barrel")->transform()->SetParent(prefab->transform());
    GameObject* spawned = Instantiate(prefab, manager->transform());
    GameObject* moved = Scenes::Active().CreateObject("moved");
    // Cargo hangs below the object that gets reparented, so the scene change must reach the whole
    // subtree.
    Scenes::Active().CreateObject("cargo")->transform()->SetParent(moved->transform());
    moved->transform()->SetParent(manager->transform());

    Scenes::ReplaceActive("Next");
    ASSERT_EQ(FindGameObject("manager"), manager);
    for (const char* name : {"prefab", "barrel", "moved", "cargo"}) {
        // The template is also called "prefab". The parent check below shows that the lookup
        // returned the copy under manager and not the template.
        GameObject* go = FindGameObject(name);
        ASSERT_NE(go, nullptr) << name;
        EXPECT_EQ(go->scene(), &Scenes::Persistent()) << name;
        EXPECT_TRUE(go->transform()->IsChildOf(manager->transform())) << name;
    }
    EXPECT_TRUE(spawned->activeInHierarchy());

    // Leaving the root keeps the scene; going under a root of the active scene joins it.
    moved->transform()->SetParent(nullptr);
    EXPECT_EQ(moved->scene(), &Scenes::Persistent());
    GameObject* local = Scenes::Active().CreateObject("local");
    moved->transform()->SetParent(local->transform());
    EXPECT_EQ(FindGameObject("cargo")->scene(), &Scenes::Active());
    // Moved now belongs to the active scene through local, so it goes with it; manager keeps only
    // the spawned copy.
    Scenes::ReplaceActive("Again");
    EXPECT_EQ(FindGameObject("moved"), nullptr);
    EXPECT_EQ(FindGameObject("manager"), manager);
    EXPECT_EQ(manager->transform()->childCount(), 1);
}

TEST_F(LifecycleTest, TimeScaleAndUnscaledTime) {
    Time::set_timeScale(0.5f);
    // 60 frames of 1/60 s are 1 s unscaled and 0.5 s at half speed. At scale 0, ten more frames
    // add nothing to the scaled time.
    Frames(60);
    EXPECT_NEAR(Time::time(), 0.5f, 1e-4f);
    EXPECT_NEAR(Time::unscaledTime(), 1.0f, 1e-4f);
    Time::set_timeScale(0);
    Frames(10);
    EXPECT_NEAR(Time::time(), 0.5f, 1e-4f);
}
