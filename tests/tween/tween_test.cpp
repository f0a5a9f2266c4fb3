/*
 * Drives tweens by stepping the engine by hand and compares transforms, colours, ids and callback
 * counts after a known number of frames. The fixture opens a pool of 2000 tweens before each test
 * and clears tweens, scenes and engine afterwards, since all of these are global. A frame lasts
 * 0.1 s unless a test says otherwise, so durations such as 0.2 or 0.3 s end on a whole frame and
 * the end values can be compared exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"
#include "platform/tween/tweens.h"

using namespace platform;

namespace {

// A graphic that a tween can tint, fade and fill.
class FakeGraphic : public Component, public IColorTarget, public IFillTarget {
public:
    Color color = Color::white();
    float fill = 0;
    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
    float GetFillAmount() const override { return fill; }
    void SetFillAmount(float amount) override { fill = amount; }
};

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { Tweens::Init(2000); }
    void TearDown() override {
        // Listeners set by the tests capture locals of the test body, which are gone by now, so
        // the listener goes before the resets get a chance to log.
        Debug::SetListener(nullptr);
        Tweens::Reset();
        Scenes::ResetAll();
        Engine::Reset();
    }
    static GameObject* Make(const std::string& name = "go") {
        return Scenes::Active().CreateObject(name);
    }
    static void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) Engine::Frame(dt);
    }
};

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_LT(Vector3::Distance(actual, expected), 1e-4f)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

}  // namespace

TEST_F(TweenTest, MoveReachesItsEndExactlyAndCompletesOnce) {
    GameObject* go = Make();
    Vector3 to{3, -2, 1};
    int completed = 0;
    Tween t = Tween::MoveLocal(go, to, 0.3f).SetOnComplete([&] { ++completed; });
    Frames(1);
    // OutQuad by default: a third of the time covers 5/9 of the way.
    EXPECT_NEAR(go->transform()->localPosition().x, 3 * 5.0f / 9, 1e-4f);
    Frames(1);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(t.isTweening());
    Frames(1);
    // Compared without a tolerance: the last step has to land on `to` itself, not on a rounded
    // blend.
    EXPECT_EQ(go->transform()->localPosition(), to);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.isTweening());
    // Moving the object by hand shows that a finished tween no longer writes to it.
    go->transform()->set_localPosition(Vector3::zero());
    Frames(3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(go->transform()->localPosition(), Vector3::zero());
}

TEST_F(TweenTest, DelayWaitsThenStartsFromTheValueAtThatMoment) {
    GameObject* go = Make();
    bool started = false;
    Tween::MoveX(go, 10, 0.2f).SetEase(Ease::Linear).SetDelay(0.2f).SetOnStart([&] {
        started = true;
    });
    // 0.15 s is still inside the 0.2 s delay, so neither the start callback nor the start value
    // may be taken yet.
    Frames(1, 0.15f);
    EXPECT_FALSE(started);
    go->transform()->set_position({4, 7, 0});  // moved during the delay
    Frames(1, 0.15f);                          // 0.1 s past the delay: half way from 4
    EXPECT_TRUE(started);
    ExpectNear(go->transform()->position(), {7, 7, 0});
    // 0.45 s is past the 0.4 s of delay and duration together, so x is held at 10. The y of 7 set
    // during the delay stays, as only x is tweened.
    Frames(1, 0.15f);
    ExpectNear(go->transform()->position(), {10, 7, 0});
}

TEST_F(TweenTest, RelativeFormsAddToTheStartValue) {
    GameObject* button = Make("button");
    button->transform()->set_localPosition({1, 2, 0});
    // Relative means 2 + (-5) = -3, reached in a single frame; x keeps its 1.
    Tween::MoveLocalY(button, -5, 0.1f).SetRelative().SetEase(Ease::Linear);

    GameObject* coin = Make("coin");
    coin->transform()->set_localEulerAngles({0, 0, 30});
    Quaternion start = coin->transform()->localRotation();
    Tween::RotateAroundLocal(coin, Vector3::up(), 720, 0.4f).SetEase(Ease::Linear);

    Frames(1);
    ExpectNear(button->transform()->localPosition(), {1, -3, 0});
    // A quarter of two turns is half a turn about local up: +X ends where -X was.
    ExpectNear(coin->transform()->localRotation() * Vector3::right(),
               start * Quaternion::AngleAxis(180, Vector3::up()) * Vector3::right());
    Frames(2);
    EXPECT_TRUE(Tweens::IsTweening(coin));
    Frames(1);
    EXPECT_FALSE(Tweens::IsTweening(coin));
    // Two full turns end where they began, so this alone would also pass for a coin that never
    // moved. The quarter-way check above rules that out.
    EXPECT_NEAR(Quaternion::Angle(coin->transform()->localRotation(), start), 0, 0.05f);
}

TEST_F(TweenTest, RotateToEulerTakesTheShortTurn) {
    GameObject* go = Make();
    go->transform()->set_localEulerAngles({0, 0, 350});
    // From 350 to 10 the short way is 20 degrees through 0, so half way is the identity. The long
    // way back would be at 180 there.
    Tween::RotateLocal(go, {0, 0, 10}, 0.2f).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_NEAR(Quaternion::Angle(go->transform()->localRotation(), Quaternion::identity()), 0,
                0.05f);
    Frames(1);
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 10, 1e-3f);
}

TEST_F(TweenTest, SpeedSetsTheDurationFromTheDistance) {
    GameObject* go = Make();
    // 10 units at 5 a second take 2 s, which replaces the 1 s given: ten frames reach 5 and twenty
    // reach 10.
    Tween::MoveLocalX(go, 10, 1).SetSpeed(5).SetEase(Ease::Linear);
    Frames(10);
    EXPECT_NEAR(go->transform()->localPosition().x, 5, 1e-4f);
    EXPECT_TRUE(Tweens::IsTweening(go));
    Frames(10);
    EXPECT_EQ(go->transform()->localPosition().x, 10);
    EXPECT_FALSE(Tweens::IsTweening(go));
}

TEST_F(TweenTest, ABadSpeedKeepsTheDurationAndSaysSo) {
    std::vector<std::string> errors;
    Debug::SetListener([&](bool isError, const std::string& line) {
        if (isError) errors.push_back(line);
    });
    GameObject* go = Make();
    // No duration can be worked out from a speed of 0, so the 0.5 s given stands and five frames
    // finish the move.
    Tween::MoveLocalX(go, 10, 0.5f).SetSpeed(0);
    EXPECT_EQ(errors.size(), 1u);
    Frames(5);
    EXPECT_EQ(go->transform()->localPosition().x, 10);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStopped) {
    GameObject* scaled = Make("scaled");
    GameObject* unscaled = Make("unscaled");
    Tween::MoveLocalX(scaled, 1, 0.2f);
    Tween::MoveLocalX(unscaled, 1, 0.2f).SetIgnoreTimeScale();
    // A scale of 0 stops the scaled clock, while the other tween still gets the full 0.1 s of each
    // frame and ends after two.
    Time::set_timeScale(0);
    Frames(2);
    EXPECT_EQ(scaled->transform()->localPosition().x, 0);
    EXPECT_EQ(unscaled->transform()->localPosition().x, 1);
    EXPECT_TRUE(Tweens::IsTweening(scaled));
}

TEST_F(TweenTest, IdsCarrySlotAndReuseCount) {
    Tweens::Init(4);
    GameObject* go = Make();
    int first = Tween::MoveLocalX(go, 1, 1).id();
    int second = Tween::MoveLocalX(go, 1, 1).id();
    // The slot sits in the low 16 bits and the reuse count above it, starting at 1. Slot 0 gives
    // 65536 and slot 1 gives 65537; once slot 0 is freed and taken again, its count of 2 gives
    // 131072.
    EXPECT_EQ(first, (1 << 16) | 0);
    EXPECT_EQ(second, (1 << 16) | 1);
    Tweens::Cancel(first);
    int reused = Tween::MoveLocalX(go, 1, 1).id();
    EXPECT_EQ(Tweens::SlotOf(reused), 0);
    EXPECT_EQ(Tweens::ReuseCountOf(reused), 2);
    EXPECT_EQ(reused, (2 << 16) | 0);

    // The count wraps from 32767 back to 1, so ids stay positive.
    Tweens::Cancel(second);
    int last = 0;
    // Slot 1 is the one reused here and has already had count 1. The first 32766 rounds take it
    // from 2 to 32767 and the last one wraps it to 1. Skipping 0 also keeps ids apart from the 0
    // of a refused tween.
    for (int i = 0; i < 0x7FFF; ++i) {
        last = Tween::MoveLocalX(go, 1, 1).id();
        Tweens::Cancel(last);
    }
    EXPECT_EQ(last, (1 << 16) | 1);
}

TEST_F(TweenTest, CancelByIdRunsNoCallbackAndAStaleIdMissesTheNextTween) {
    GameObject* go = Make();
    int updates = 0, completions = 0;
    int alarm = Tween::Value<float>(go, 0, 1, 0.3f, [&](float) {
                    ++updates;
                }).SetOnComplete([&] {
                      ++completions;
                  }).id();
    Frames(1);
    EXPECT_EQ(updates, 1);
    Tweens::Cancel(alarm);
    Frames(5);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completions, 0);

    float fill = 0;
    int next = Tween::Value<float>(go, 0, 1, 0.3f, [&](float v) { fill = v; }).id();
    // The stale cancel below proves something only if both tweens share a slot and differ in
    // nothing but the reuse count.
    ASSERT_EQ(Tweens::SlotOf(next), Tweens::SlotOf(alarm));
    Tweens::Cancel(alarm);  // held too long by its caller
    Frames(3);
    EXPECT_EQ(fill, 1);
}

TEST_F(TweenTest, DestroyingTheTargetCancelsSilently) {
    GameObject* go = Make();
    GameObject* owner = Make("owner");
    auto* graphic = Make("bar")->AddComponent<FakeGraphic>();
    int completions = 0, updates = 0;
    // Three ties to a target are tried: a tween moving the object, a plain value tween whose owner
    // only bounds its life, and a tween on a single component.
    Tween::MoveLocalX(go, 1, 0.5f).SetOnComplete([&] { ++completions; });
    Tween::Value<int>(owner, 0, 10, 0.5f, [&](int) { ++updates; }).SetOnComplete([&] {
        ++completions;
    });
    Tween::Fill(graphic, 1, 0.5f).SetOnComplete([&] { ++completions; });
    Frames(1);
    Destroy(go);
    Destroy(owner);
    Destroy(graphic);  // the component alone; its object lives on
    Frames(1);         // destroys take effect at the end of this frame
    // Counted after the frame in which the destroys take effect, because the value tween may still
    // update during that frame.
    int updatesBefore = updates;
    Frames(5);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(Tweens::runningCount(), 0);
}

TEST_F(TweenTest, CallbacksMayChainCancelAndEndThemselves) {
    GameObject* go = Make();
    GameObject* other = Make("other");
    int otherCompletions = 0;
    Tween chained;
    Tween::MoveLocalX(go, 2, 0.1f).SetOnComplete([&] {
        chained = Tween::MoveLocalX(go, -1, 0.2f).SetEase(Ease::Linear);
        // The other tween is due to complete in this same frame but was started later, so
        // cancelling it here must still keep its callback from running.
        Tweens::Cancel(other);
    });
    Tween::MoveLocalX(other, 1, 0.1f).SetOnComplete([&] { ++otherCompletions; });

    int self = 0, selfUpdates = 0;
    // The id is known only once the call returns, so the callback captures `self` by reference; it
    // first runs in a later frame, when the id is set. A value tween, unlike a move, may have no
    // target.
    self = Tween::Value<float>(nullptr, 0, 1, 1, [&](float) {
               ++selfUpdates;
               Tweens::Cancel(self);
           }).id();

    Frames(1);
    EXPECT_EQ(go->transform()->localPosition().x, 2);
    EXPECT_EQ(otherCompletions, 0);
    EXPECT_TRUE(chained.isTweening());
    Frames(1);  // the chained tween starts from where the first one ended
    // Half way from 2 to -1 is 0.5. Starting from the object's original 0 would give -0.5.
    EXPECT_NEAR(go->transform()->localPosition().x, 0.5f, 1e-4f);
    Frames(1);
    EXPECT_EQ(go->transform()->localPosition().x, -1);
    EXPECT_EQ(selfUpdates, 1);
    EXPECT_EQ(Tweens::runningCount(), 0);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndRunsTheCallback) {
    GameObject* picture = Make("picture");
    GameObject* other = Make("other");
    picture->transform()->set_localPosition({0, 10, 0});
    int completions = 0;
    Tween::MoveLocalY(picture, -5, 0.1f).SetRelative().SetOnComplete([&] { ++completions; });
    // Still waiting out its 1 s delay when Complete is called, so completing has to skip the delay
    // as well as the duration.
    Tween::Scale(picture, Vector3::one() * 0.98f, 0.1f).SetDelay(1);
    Tween::MoveLocalX(other, 1, 0.1f);
    Tweens::Complete(picture);
    // The relative end is 10 - 5 = 5, although no frame has run to read the start value.
    EXPECT_EQ(picture->transform()->localPosition(), (Vector3{0, 5, 0}));
    EXPECT_EQ(picture->transform()->localScale(), Vector3::one() * 0.98f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Tweens::IsTweening(picture));
    EXPECT_TRUE(Tweens::IsTweening(other));

    int id = Tween::Value<float>(nullptr, 0, 3, 1, [](float) {
             }).SetOnComplete([&] {
                   ++completions;
               }).id();
    // By id only the one tween is completed; by object, above, it was everything running on that
    // object.
    Tweens::Complete(id);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, ColourAndAlphaReachTheObjectsOwnTargetsOnly) {
    GameObject* go = Make();
    auto* a = go->AddComponent<FakeGraphic>();
    auto* b = go->AddComponent<FakeGraphic>();
    // A second colour on the same object shows that the fade changes alpha alone and does not copy
    // the first graphic's colour.
    b->color = Color::red();
    GameObject* child = Make("child");
    child->transform()->SetParent(go->transform());
    auto* c = child->AddComponent<FakeGraphic>();

    Tween::Alpha(go, 0, 0.2f).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_NEAR(a->color.a, 0.5f, 1e-5f);
    EXPECT_EQ(b->color, Color::red().WithAlpha(a->color.a));  // colour kept, alpha shared
    Frames(1);
    EXPECT_EQ(a->color, Color::white().WithAlpha(0));
    EXPECT_EQ(c->color, Color::white());

    // The colour tween is aimed at the component and the fill at its object; both have to reach
    // `c` and leave the parent's graphics as they were.
    Tween::ColorTo(c, Color::black(), 0.1f);
    Tween::Fill(child, 0.75f, 0.1f);
    Frames(1);
    EXPECT_EQ(c->color, Color::black());
    EXPECT_EQ(c->fill, 0.75f);
    EXPECT_EQ(a->color, Color::white().WithAlpha(0));
}

TEST_F(TweenTest, ThePoolGrowsPastItsCapacityWithOneLogLine) {
    std::vector<std::string> lines;
    Debug::SetListener([&](bool, const std::string& line) { lines.push_back(line); });
    // Five tweens against two slots: all must run, and the overrun may be logged once, not once
    // per extra tween. The listener keeps every line, errors or not.
    Tweens::Init(2);
    GameObject* go = Make();
    // All five write the same x in one frame, in the order they were started, so the end value of
    // 4 also checks that growing keeps that order.
    for (int i = 0; i < 5; ++i) Tween::MoveLocalX(go, static_cast<float>(i), 0.1f);
    EXPECT_EQ(Tweens::runningCount(), 5);
    EXPECT_EQ(lines.size(), 1u);
    Frames(1);
    EXPECT_EQ(Tweens::runningCount(), 0);
    EXPECT_EQ(go->transform()->localPosition().x, 4);  // the last one started wins
}

TEST_F(TweenTest, ATweenWithoutATargetIsRefused) {
    std::vector<std::string> errors;
    Debug::SetListener([&](bool isError, const std::string& line) {
        if (isError) errors.push_back(line);
    });
    // SetEase is chained onto the refused tween on purpose: it must do nothing and log no second
    // error.
    Tween t = Tween::MoveLocal(nullptr, Vector3::one(), 1).SetEase(Ease::Linear);
    EXPECT_EQ(t.id(), 0);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(Tweens::runningCount(), 0);
}
