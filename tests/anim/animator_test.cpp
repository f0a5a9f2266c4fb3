/*
 * Drives an Animator through fixed engine frames and checks its state name, the poses of its
 * nodes, the events it sends and the errors it logs. The fixture points the asset path at the test
 * data, registers the animation types and a stand-alone clip loader, and gathers error lines, all
 * before a test loads anything. Most tests then build a small hero with MakeHero, start a state,
 * step whole frames and compare the result with times taken from the clips. The asset path, loaded
 * resources, scenes, engine and debug listener are global, so TearDown resets them after each
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/anim/anim_types.h"
#include "platform/anim/animator.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/scene/resources.h"
#include "tests/support/test_folder.h"

using namespace platform;

namespace {

// Sixty of these make a second of game time, which turns the frame counts below into clip times:
// at speed 1, 15 frames are 0.25 s and 30 frames are 0.5 s.
constexpr float kFrame = 1.0f / 60;

// Notes every animation event with the game time it came at.
class EventLog : public Behaviour {
public:
    struct Entry {
        int value;
        float time;
    };
    // Kept in order of arrival, so a test can check by index which event came first.
    std::vector<Entry> entries;
    // The time noted is the game time of the frame that delivers the event, not the event's place
    // in the clip, so it may be later than the exact due time by up to a frame.
    void OnEventState(int value) override { entries.push_back({value, Time::time()}); }
    int Count(int value) const {
        int n = 0;
        for (const Entry& e : entries) n += e.value == value;
        return n;
    }
};

// The model file's clips, made here: "Wave" moves body from x 0 to 1 over a second.
std::unique_ptr<AnimationClipSet> WalkerClips(const std::string&, std::string&) {
    // Both parameters are ignored: whichever .clipset asset is asked for, the answer is a set
    // holding just "Wave", and no error is reported.
    auto set = std::make_unique<AnimationClipSet>();
    auto wave = std::make_unique<AnimationClip>();
    wave->name = "Wave";
    wave->length = 1;
    NodeCurve curve;
    // The path is read from the animator's own object, so it matches the child that MakeHero names
    // "body".
    curve.path = "body";
    curve.times = {0, 1};
    curve.vectors = {{0, 0, 0}, {1, 0, 0}};
    wave->curves.push_back(curve);
    set->clips.push_back(std::move(wave));
    return set;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::assetPath = SS_TEST_DATA_DIR;
        RegisterAnimTypes();
        // Must come before any controller that takes a clip from a model file is loaded, since
        // this loader is what supplies "Wave".
        Resources::RegisterLoader<AnimationClipSet>({".clipset"}, WalkerClips);
        // The listener captures this fixture, and GoogleTest makes a new fixture for each test, so
        // TearDown has to remove it before the object goes away.
        Debug::SetListener([this](bool isError, const std::string& line) {
            if (isError) errors.push_back(line);
        });
        Debug::SetQuiet(true);
    }
    void TearDown() override {
        Resources::UnloadAll();
        Scenes::ResetAll();
        Engine::Reset();
        Debug::SetListener(nullptr);
        Debug::SetQuiet(false);
        // AMalformedControllerIsRefusedNamingTheFile moves the path to a temporary folder;
        // clearing it here keeps that from reaching a later test.
        Application::assetPath.clear();
    }

    // Hero / body / arm, with an animator playing the test controller.
    Animator* MakeHero(const std::string& name = "Hero") {
        GameObject* hero = Scenes::Active().CreateObject(name);
        // The names and the nesting are part of the test data: clips find their nodes by the paths
        // "body" and "body/arm".
        GameObject* body = Scenes::Active().CreateObject("body");
        body->transform()->SetParent(hero->transform());
        Scenes::Active().CreateObject("arm")->transform()->SetParent(body->transform());
        log = hero->AddComponent<EventLog>();
        auto* animator = hero->AddComponent<Animator>();
        animator->controller = Resources::Load<AnimatorController>("anim/Hero");
        return animator;
    }
    static Transform* Node(Animator* a, const std::string& path) {
        return a->transform()->Find(path);
    }
    static void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) Engine::Frame(dt);
    }

    // Belongs to the hero's game object. Each MakeHero call points it at the newest hero's log, so
    // with two heroes it follows the second, and it must not be read once that hero is destroyed.
    EventLog* log = nullptr;
    // Error lines only, in the order they were logged; other output is not kept.
    std::vector<std::string> errors;
};

TEST_F(AnimatorTest, EventsComeAtTheirClipTimeAtEverySpeed) {
    for (float speed : {1.0f, 1.75f}) {
        SCOPED_TRACE(speed);
        Animator* hero = MakeHero();
        hero->speed = speed;
        float start = Time::time();
        // Played after the start time is read, so both due times count from the same moment.
        hero->Play("attack");
        Frames(60);
        // An assertion that stops the test, because the lines below index both entries. The count
        // also shows that nothing more fires in the rest of the second.
        ASSERT_EQ(log->entries.size(), 2u);
        // The blow at 0.25 s of clip, the end at 0.5 s, each on the first frame that reaches it.
        EXPECT_EQ(log->entries[0].value, 0);
        EXPECT_EQ(log->entries[1].value, 1);
        for (int i = 0; i < 2; ++i) {
            // At speed 1.75 the events are due 0.25 / 1.75 = 0.143 s and 0.5 / 1.75 = 0.286 s
            // after the start. The checks allow one frame of lateness plus a small rounding
            // margin, but no early event.
            float due = start + 0.25f * static_cast<float>(i + 1) / speed;
            EXPECT_GE(log->entries[static_cast<size_t>(i)].time, due - 1e-4f);
            EXPECT_LE(log->entries[static_cast<size_t>(i)].time, due + kFrame + 1e-4f);
        }
        Destroy(hero->gameObject());
        Frames(1);
    }
}

TEST_F(AnimatorTest, EachEventFiresOncePerPassEvenWhenAFrameStepsOverIt) {
    // ticker loops every 0.3 s with events at 0, 0.1 and 0.3 (the pass's end).
    struct Case {
        float clipStep;  // clip seconds a frame
        int frames;
    };
    // Held at speed 0, the start's event comes once and nothing else does.
    for (Case c : {Case{0.22f, 7}, Case{0.01f, 154}, Case{0.7f, 2}, Case{0, 3}}) {
        SCOPED_TRACE(c.clipStep);
        Animator* hero = MakeHero();
        // Speed is clip seconds per game second, so a step of 0.22 s in a frame of 1/60 s needs
        // speed 13.2.
        hero->speed = c.clipStep / kFrame;
        hero->Play("ticker");
        Frames(c.frames);
        float played = c.clipStep * static_cast<float>(c.frames);
        for (auto [value, at] : {std::pair{10, 0.0f}, {11, 0.1f}, {12, 0.3f}}) {
            // Counts the passes that have reached the event. With 7 steps of 0.22 s, 1.54 s are
            // played: the event at 0 comes floor(5.13) + 1 = 6 times, those at 0.1 and 0.3 five
            // times each. When nothing is played, the event at 0.1 gives floor(-0.33) + 1 = 0;
            // cutting toward zero instead of flooring would wrongly expect 1.
            int passes = static_cast<int>(std::floor((played - at) / 0.3f)) + 1;
            EXPECT_EQ(log->Count(value), passes) << "event " << value << " after " << played;
        }
        // Every case gets a new hero with an empty log, so counts do not carry over.
        Destroy(hero->gameObject());
        Frames(1);
    }

    // A one-shot clip stepped over in two frames: the blow once, the end once, then nothing.
    Animator* hero = MakeHero();
    // One frame covers 0.4 s of clip: the first lands between the blow at 0.25 s and the end at
    // 0.5 s, and the second passes the end.
    hero->speed = 0.4f / kFrame;
    hero->Play("attack");
    Frames(1);
    EXPECT_EQ(log->Count(0), 1);
    EXPECT_EQ(log->Count(1), 0);
    Frames(5);
    EXPECT_EQ(log->Count(0), 1);
    EXPECT_EQ(log->Count(1), 1);
}

TEST_F(AnimatorTest, ATriggerStartsItsStateAndTheClipsEndReturns) {
    Animator* hero = MakeHero();
    Transform* arm = Node(hero, "body/arm");
    Frames(1);
    EXPECT_EQ(hero->currentStateName(), "idle");

    hero->SetTrigger("Slash");
    // Withdrawn before a frame runs, so the request must leave no trace.
    hero->ResetTrigger("Slash");
    Frames(1);
    EXPECT_EQ(hero->currentStateName(), "idle");

    hero->SetTrigger("Slash");
    Frames(15);  // a quarter second into the attack: the arm is down
    EXPECT_EQ(hero->currentStateName(), "attack");
    // 270 degrees is the same turn as -90.
    EXPECT_NEAR(arm->localEulerAngles().z, 270, 1);
    // 15 + 16 frames make about 0.517 s, just over the clip's 0.5 s, so the fade back to idle has
    // only begun.
    Frames(16);  // past the clip's end: back to idle, cross-fading, the trigger used up
    EXPECT_EQ(hero->currentStateName(), "idle");
    EXPECT_TRUE(hero->IsInTransition());
    Frames(30);
    EXPECT_EQ(hero->currentStateName(), "idle");
    EXPECT_FALSE(hero->IsInTransition());
    // One of each over the whole test: the withdrawn trigger started no attack, and the used one
    // did not start a second.
    EXPECT_EQ(log->Count(0), 1);
    EXPECT_EQ(log->Count(1), 1);
}

TEST_F(AnimatorTest, AnEventHandlerMayPlayAnotherState) {
    // As an attack's end does: event 1 sends the character back to what it was doing.
    class Back : public Behaviour {
    public:
        // Calls Play on the animator while that animator is still delivering the event, so
        // changing state from inside a handler has to work.
        void OnEventState(int value) override {
            if (value == 1) GetComponent<Animator>()->Play("run");
        }
    };
    Animator* hero = MakeHero();
    hero->gameObject()->AddComponent<Back>();
    // Starts late in the clip so that its end comes within six frames, a tenth of a second; from
    // the beginning it would take thirty.
    hero->Play("attack", 0, 0.9f);
    Frames(6);
    EXPECT_EQ(hero->currentStateName(), "run");
    EXPECT_EQ(log->Count(1), 1);
    EXPECT_GT(Node(hero, "body")->localPosition().x, 0);  // the model file's clip plays
}

TEST_F(AnimatorTest, ACrossFadeEndsExactlyOnTheNewPose) {
    Animator* faded = MakeHero("Faded");
    Animator* direct = MakeHero("Direct");
    faded->Play("pose_a");
    Frames(1);
    faded->CrossFade("pose_b", 0.1f);
    direct->Play("pose_b");
    // Three frames are 0.05 s, half of the 0.1 s fade, so body should be near x = 1, midway
    // between pose_a at 0 and pose_b at 2.
    Frames(3);
    Transform* body = Node(faded, "body");
    EXPECT_TRUE(faded->IsInTransition());
    EXPECT_GT(body->localPosition().x, 0.5f);
    EXPECT_LT(body->localPosition().x, 1.5f);
    // Seven frames in all, one more than the six that make up 0.1 s, so rounding cannot leave the
    // fade unfinished.
    Frames(4);
    EXPECT_FALSE(faded->IsInTransition());
    for (const char* path : {"body", "body/arm"}) {
        SCOPED_TRACE(path);
        Transform* a = Node(faded, path);
        Transform* b = Node(direct, path);
        // Compared exactly, not within a tolerance: any weight left over from pose_a would show as
        // a difference from the hero that never faded.
        EXPECT_EQ(a->localPosition(), b->localPosition());
        EXPECT_EQ(a->localRotation(), b->localRotation());
        EXPECT_EQ(a->localScale(), b->localScale());
    }
    EXPECT_EQ(body->localPosition(), Vector3(2, 0, 0));
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedOnceAndChangeNothing) {
    Animator* hero = MakeHero();
    hero->Play("attack");
    Frames(2);
    for (int i = 0; i < 2; ++i) {
        hero->Play("dance");
        hero->CrossFade("dance", 0.2f);
        hero->SetTrigger("Chop");
        // The state exists but the layer does not, so this must leave the attack playing as well.
        hero->Play("idle", 3);
    }
    Frames(1);
    EXPECT_EQ(hero->currentStateName(), "attack");
    // Eight bad calls give three lines: Play and CrossFade share the complaint about "dance", and
    // the second round repeats what was already said.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("\"Hero\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("no state \"dance\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("no trigger \"Chop\""), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("no layer 3"), std::string::npos) << errors[2];
}

TEST_F(AnimatorTest, CopiesOfATemplatePlayTheirOwnNodes) {
    GameObject* original = Resources::Load<GameObject>("Characters/Hero");
    ASSERT_NE(original, nullptr) << (errors.empty() ? "" : errors[0]);
    GameObject* first = Instantiate(original);
    GameObject* second = Instantiate(original);
    first->GetComponent<Animator>()->Play("run");
    Frames(15);  // a quarter second at the template's speed 2: half way through the wave
    // The tolerance is smaller than one frame's movement, 2/60 = 0.033, so being a single frame
    // off would fail.
    EXPECT_NEAR(first->transform()->Find("body")->localPosition().x, 0.5f, 0.02f);
    EXPECT_EQ(second->GetComponent<Animator>()->currentStateName(), "idle");
    EXPECT_EQ(second->transform()->Find("body")->localPosition().x, 0);
    // The second copy's idle moves its own body in y, which shows it is animated too and not
    // merely standing still.
    EXPECT_GT(second->transform()->Find("body")->localPosition().y, 0);
    EXPECT_EQ(original->transform()->Find("body")->localPosition(), Vector3::zero());
}

TEST_F(AnimatorTest, ADestroyedNodeIsDroppedAndTheRestPlaysOn) {
    Animator* hero = MakeHero();
    // Puts body at x = 2 and plays a pose while the arm still exists, so reaching zero later
    // proves that pose_a was applied after the loss.
    hero->Play("pose_b");
    Frames(1);
    DestroyImmediate(Node(hero, "body/arm")->gameObject());
    hero->Play("pose_a");
    Frames(2);
    EXPECT_EQ(Node(hero, "body")->localPosition(), Vector3::zero());
    EXPECT_TRUE(errors.empty()) << errors[0];
}

// Each broken controller is refused with the file and what is wrong in it.
TEST_F(AnimatorTest, AMalformedControllerIsRefusedNamingTheFile) {
    struct Case {
        const char* text;
        const char* says;
    };
    // Must outlive the table below, which keeps only a pointer to its characters.
    const std::string deep = R"({"states": )" + std::string(100000, '[');
    // Each text is paired with a fragment the error must contain. In the second case the input is
    // 12 characters long, so the parser reports its end at column 13.
    const Case cases[] = {
        {deep.c_str(), "nests arrays and objects more than 64 deep"},
        {R"({"states": [)", "not valid JSON: at line 1, column 13"},
        {R"({"states": [{"name": "a", "speed": 1e400}]})", "not valid JSON: number overflow"},
        {R"({"states": []})", "at least one state"},
        {R"({"states": [{"name": "a"}], "speed": 2})", "speed"},
        {R"({"states": [{"name": "a"}, {"name": "a"}]})", "two states are named \"a\""},
        {R"({"states": [{"name": "a", "clip": {"curves": [{"times": [0, 0.5, 0.2],
            "values": [[0,0,0], [0,0,0], [0,0,0]]}]}}]})",
         "field states[0].clip.curves[0]: times must be finite, from 0 up, in order"},
        {R"({"states": [{"name": "a", "clip": {"curves": [{"times": [0, 1],
            "values": [[0,0,0]]}]}}]})",
         "one value per time"},
        // The last key's time is the least length, said as it stands, however large.
        {R"({"states": [{"name": "a", "clip": {"length": 0.1, "curves": [{"times": [0, 0.35],
            "values": [[0,0,0], [0,0,0]]}]}}]})",
         "the length must be a number of at least 0.35"},
        {R"({"states": [{"name": "a", "clip": {"length": 1, "curves": [{"times": [0, 3e9],
            "values": [[0,0,0], [0,0,0]]}]}}]})",
         "the length must be a number of at least 3e+09"},
        {R"({"states": [{"name": "a", "clip": {"curves": [{"property": "Colour", "times": [0],
            "values": [[0,0,0]]}]}}]})",
         "states[0].clip.curves[0].property"},
        {R"({"states": [{"name": "a", "clip": {"length": 1},
            "events": [{"time": 1.5, "value": 0}]}]})",
         "states[0].events[0]: the time must lie within the clip"},
        {R"({"states": [{"name": "a", "clip": {"asset": "models/Walker", "clip": "Jump"}}]})",
         "\"models/Walker\" has no clip \"Jump\""},
        {R"({"states": [{"name": "a", "clip": {"asset": "models/Nothing", "clip": "Jump"}}]})",
         "no asset \"models/Nothing\""},
        {R"({"states": [{"name": "a"}], "transitions": [{"trigger": "Go", "to": "b"}]})",
         "transitions[0].to: no state is named \"b\""},
        {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a"}]})",
         "needs a \"trigger\" or an \"exitTime\""},
        {R"({"states": [{"name": "a"}], "transitions": [{"exitTime": 1, "to": "a"}]})",
         "from any state needs a \"trigger\""},
        {R"({"states": [{"name": "a"}], "transitions": [{"trigger": "Go", "to": "a",
            "duration": "NaN"}]})",
         "the duration must be a number"},
    };
    const std::string folder = FreshTestFolder("ss_anim_controllers_").string();
    std::filesystem::create_directories(folder + "/anim");
    // The cases that name "models/Walker" need the real asset, so that they fail over the missing
    // clip and not over a missing file.
    std::filesystem::copy(std::string(SS_TEST_DATA_DIR) + "/models", folder + "/models",
                          std::filesystem::copy_options::overwrite_existing |
                              std::filesystem::copy_options::recursive);
    Application::assetPath = folder;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new name for each case, so no load can be answered by an earlier one.
        std::string name = "Broken" + std::to_string(n++);
        std::string file = folder + "/anim/" + name + ".controller.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the load reads it.
        std::ofstream(file) << c.text;
        std::string error;
        // These checks do not stop the test on failure, so the remaining cases still run and the
        // folder is still removed.
        EXPECT_EQ(Resources::Load<AnimatorController>("anim/" + name, &error), nullptr);
        EXPECT_NE(error.find(file), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
