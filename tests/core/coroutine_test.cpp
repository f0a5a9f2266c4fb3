/*
 * Exercises coroutines and calls scheduled by name, by stepping the engine a set number of frames
 * and comparing what was recorded. Each test makes one Sequencer, starts work on it, advances
 * time, then reads its log or a counter. Scheduled calls take a method name, so the tests that use
 * Invoke call Register first. The expected values rest on a default frame of 1/60 s and on a
 * sequence running to its first wait inside StartCoroutine.
 */
#include "core_fixture.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"

using namespace platform;

namespace {

class Sequencer : public Behaviour {
public:
    std::vector<std::string> log;
    int ticks = 0;

    Co Waits() {
        log.push_back("start");
        co_await Wait(0.5f);
        log.push_back("after wait");
        co_await NextFrame();
        log.push_back("next frame");
        co_await Inner();
        log.push_back("after inner");
    }
    Co Inner() {
        log.push_back("inner");
        co_await Wait(0.1f);
        log.push_back("inner done");
    }
    // Counts once inside StartCoroutine and once a frame after that, so three frames give 4. It
    // has no end of its own and runs until stopped from outside.
    Co Ticker() {
        while (true) {
            ++ticks;
            co_await NextFrame();
        }
    }
    // Counts in a variable of the caller, which stays readable after the component is destroyed.
    // The reference is kept across waits, so the variable must outlive the sequence.
    Co CountInto(int& counter) {
        while (true) {
            ++counter;
            co_await NextFrame();
        }
    }
    Co EndOfFrameOnce() {
        co_await EndOfFrame();
        log.push_back("end of frame");
    }
    Co FixedOnce() {
        co_await FixedStep();
        log.push_back("fixed");
    }
    Co StopsItself() {
        log.push_back("before");
        // The name must match the one given to StartCoroutine. The stop arrives while this body is
        // still running, and the wait below must then never resume.
        StopCoroutine("self");
        co_await NextFrame();
        log.push_back("never");
    }
    void Ping() { log.push_back("ping"); }
};

// Ties the string "Ping" to the member function, since Invoke is given only the name. The cast
// holds because the entry belongs to the Sequencer type.
void Register() {
    ComponentType& t = TypeRegistry::Add("Sequencer", typeid(Sequencer));
    t.methods["Ping"] = [](Component& c) { static_cast<Sequencer&>(c).Ping(); };
}

Sequencer* Make() {
    return Scenes::Active().CreateObject("seq")->AddComponent<Sequencer>();
}

}  // namespace

using CoroutineTest = CoreTest;

TEST_F(CoroutineTest, WaitsNestedSequencesAndFrames) {
    Sequencer* s = Make();
    s->StartCoroutine(s->Waits());
    EXPECT_EQ(s->log, std::vector<std::string>{"start"});  // runs at once to its first wait
    Frames(29);                                            // 0.483 s
    EXPECT_EQ(s->log.size(), 1u);
    Frames(1);  // 0.5 s
    EXPECT_EQ(s->log.back(), "after wait");
    Frames(1);
    EXPECT_EQ(s->log.back(), "inner");  // the nested sequence starts in the same frame
    // Six frames make up the 0.1 s wait in Inner, and the outer sequence goes on in the same frame
    // that ends it.
    Frames(6);
    EXPECT_EQ(s->log.back(), "after inner");
}

TEST_F(CoroutineTest, WaitsFollowGameTime) {
    Sequencer* s = Make();
    s->StartCoroutine(s->Waits());
    // At scale 0 the 120 frames add nothing to the wait, so the full 0.5 s, 30 frames, is still
    // due afterwards.
    Time::set_timeScale(0);
    Frames(120);
    EXPECT_EQ(s->log.size(), 1u);
    Time::set_timeScale(1);
    Frames(30);
    EXPECT_EQ(s->log.back(), "after wait");
}

TEST_F(CoroutineTest, EndOfFrameAndFixedStep) {
    Sequencer* s = Make();
    s->StartCoroutine(s->EndOfFrameOnce());
    s->StartCoroutine(s->FixedOnce());
    EXPECT_TRUE(s->log.empty());
    Engine::Frame(0.01f);  // no fixed step yet
    EXPECT_EQ(s->log, std::vector<std::string>{"end of frame"});
    // The two frames together reach 0.02 s, enough for the first fixed step.
    Engine::Frame(0.01f);
    EXPECT_EQ(s->log.back(), "fixed");
}

TEST_F(CoroutineTest, StopByHandleNameAndDeactivation) {
    Sequencer* s = Make();
    Coroutine handle = s->StartCoroutine(s->Ticker());
    Frames(3);
    EXPECT_EQ(s->ticks, 4);
    s->StopCoroutine(handle);
    Frames(3);
    EXPECT_EQ(s->ticks, 4);

    s->StartCoroutine("tick", s->Ticker());
    s->StopCoroutine("tick");
    Frames(2);
    // Only the count made at the start is added, as the stop comes before any frame.
    EXPECT_EQ(s->ticks, 5);

    s->StartCoroutine(s->Ticker());
    s->set_enabled(false);  // disabling a behaviour keeps its sequences going
    Frames(1);
    EXPECT_EQ(s->ticks, 7);
    s->gameObject()->SetActive(false);
    Frames(3);
    EXPECT_EQ(s->ticks, 7);
    s->gameObject()->SetActive(true);
    Frames(3);
    EXPECT_EQ(s->ticks, 7);  // stopped for good, not paused
}

TEST_F(CoroutineTest, InactiveObjectCannotStartAndDestroyStops) {
    Sequencer* s = Make();
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->StartCoroutine(s->Ticker()));
    s->gameObject()->SetActive(true);
    int counted = 0;
    s->StartCoroutine(s->CountInto(counted));
    Ref<Sequencer> ref = s;
    Destroy(s->gameObject());
    Frames(3);  // ends with the first frame's destroys, before its second step
    EXPECT_FALSE(ref);
    EXPECT_EQ(counted, 2);
}

// Disabling stops only the frame calls; deactivating stops sequences for good but not the
// calls scheduled by name, which only destroying or CancelInvoke end.
TEST_F(CoroutineTest, DisabledBehaviourKeepsItsSequencesAndScheduledCalls) {
    Register();
    Sequencer* s = Make();
    s->set_enabled(false);
    EXPECT_TRUE(s->StartCoroutine(s->Ticker()));
    s->Invoke("Ping", 0.05f);
    // Six frames are 0.1 s, well past the 0.05 s delay; the ticks are one at the start plus six.
    Frames(6);
    EXPECT_EQ(s->ticks, 7);
    EXPECT_EQ(s->log, std::vector<std::string>{"ping"});

    s->Invoke("Ping", 0.05f);
    s->gameObject()->SetActive(false);
    Frames(6);
    EXPECT_EQ(s->ticks, 7);
    EXPECT_EQ(s->log, (std::vector<std::string>{"ping", "ping"}));

    s->gameObject()->SetActive(true);
    s->set_enabled(true);
    Frames(6);
    EXPECT_EQ(s->ticks, 7);  // nothing resumes
}

TEST_F(CoroutineTest, SequenceStoppingItself) {
    Sequencer* s = Make();
    s->StartCoroutine("self", s->StopsItself());
    Frames(3);
    EXPECT_EQ(s->log, std::vector<std::string>{"before"});
}

TEST_F(CoroutineTest, InvokeByName) {
    Register();
    Sequencer* s = Make();
    s->Invoke("Ping", 0.25f);
    EXPECT_TRUE(s->IsInvoking("Ping"));
    // The delay is 15 frames, so 14 are too few and 16 leave one to spare.
    Frames(14);
    EXPECT_TRUE(s->log.empty());
    Frames(2);
    EXPECT_EQ(s->log, std::vector<std::string>{"ping"});
    s->InvokeRepeating("Ping", 0, 0.1f);
    // 13 frames are about 0.217 s, so calls fall at 0, 0.1 and 0.2 s: three more on top of the
    // first ping.
    Frames(13);
    EXPECT_EQ(s->log.size(), 4u);
    s->CancelInvoke("Ping");
    Frames(20);
    EXPECT_EQ(s->log.size(), 4u);
    EXPECT_FALSE(s->IsInvoking("Ping"));
}
