/*
 * Counts particles after known stretches of simulated time to check emission, playback control,
 * motion and limits. A helper sets up a system while its object is inactive and then activates it,
 * which starts playback; a second helper advances the simulation in steps of 1/60 second. The last
 * test instead installs the graphics hooks and lets engine frames drive the system. Since
 * particles live far longer than most tests run, the count equals what was emitted unless a test
 * clears it or shortens the lifetime.
 */
#include "platform/render/particle_system.h"

#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/render/graphics.h"
#include "render_fixture.h"

using namespace platform;

namespace {
ParticleSystem* MakeSystem(float rate, std::vector<ParticleBurst> bursts, bool loop = true,
                           float duration = 5) {
    GameObject* go = Scenes::Active().CreateObject("Effect");
    // The system plays on awake, so its object stays inactive until the settings are in place;
    // otherwise it would start with default values.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.startLifetime = 100;  // nothing dies during these tests
    ps->main.loop = loop;
    ps->main.duration = duration;
    ps->emission.rateOverTime = rate;
    ps->emission.bursts = std::move(bursts);
    go->SetActive(true);
    return ps;
}

void Simulate(float seconds) {
    // Adding 0.5 rounds to the nearest step. Truncation alone could lose a step when a product
    // such as 0.4 * 60 lands just below 24.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) Graphics::Simulate(1.0f / 60);
}
}  // namespace

using ParticleTest = RenderTest;

TEST_F(ParticleTest, CountsFollowRateAndBursts) {
    struct Case {
        const char* what;
        float rate;
        std::vector<ParticleBurst> bursts;
        bool loop;
        float duration, seconds;
        int expected;
    };
    // A burst is time, count, cycles and interval. Three cycles of 4, a quarter second apart, fire
    // at 0, 0.25 and 0.5 s and give 12. A loop of one second run for 2.5 s starts at 0, 1 and 2 s,
    // so a burst of 5 gives 15. The one-shot emits 10 per second for half a second: 5.
    const Case cases[] = {
        {"rate only", 10, {}, true, 5, 1.0f, 10},
        {"burst at start plus rate", 10, {{0, 30, 1, 0.01f}}, true, 5, 1.0f, 40},
        {"burst later", 0, {{0.5f, 7, 1, 0.01f}}, true, 5, 0.4f, 0},
        {"burst repeated three times", 0, {{0, 4, 3, 0.25f}}, true, 5, 1.0f, 12},
        {"looping burst fires each cycle", 0, {{0, 5, 1, 0.01f}}, true, 1, 2.5f, 15},
        {"one-shot stops emitting after its duration", 10, {}, false, 0.5f, 2.0f, 5},
    };
    for (const Case& c : cases) {
        ParticleSystem* ps = MakeSystem(c.rate, c.bursts, c.loop, c.duration);
        Simulate(c.seconds);
        EXPECT_EQ(ps->particleCount(), c.expected) << c.what;
    }
}

TEST_F(ParticleTest, NumbersOutOfRangeFromFilesAreHeldToTheCap) {
    // A vast rate once ran a loop per owed particle every frame, a NaN burst interval never
    // ended its loop, and float-to-int conversions of them were undefined.
    constexpr int kIntMax = std::numeric_limits<int>::max();
    struct Case {
        const char* what;
        float rate;
        std::vector<ParticleBurst> bursts;
        int maxParticles, expected;
    };
    // A NaN rate or burst time yields nothing, while a NaN interval becomes 1 ms: 200 firings in
    // 0.2 s, 3 particles each, 600 in total and below that case's cap of 1000. A cycle count of 0
    // sets no limit on repeats.
    const Case cases[] = {
        {"rate 4e10", 4e10f, {}, 1000, 1000},
        {"infinite rate", INFINITY, {}, 1000, 1000},
        {"NaN rate", NAN, {}, 1000, 0},
        {"huge maxParticles", 1e9f, {}, kIntMax, ParticleSystem::kParticleLimit},
        {"huge burst", 0, {{0, kIntMax, 1, 0.01f}}, kIntMax, ParticleSystem::kParticleLimit},
        {"NaN burst interval: the shortest, 1 ms", 0, {{0, 3, 0, NAN}}, 1000, 3 * 200},
        {"NaN burst time", 0, {{NAN, 3, 0, 0.01f}}, 1000, 0},
    };
    for (const Case& c : cases) {
        ParticleSystem* ps = MakeSystem(c.rate, c.bursts);
        // Set after activation but before the first step, so the cap already holds when emission
        // begins.
        ps->main.maxParticles = c.maxParticles;
        Simulate(0.2f);
        EXPECT_EQ(ps->particleCount(), c.expected) << c.what;
        // An inactive system is not stepped, so full systems do not slow the cases that follow.
        ps->gameObject()->SetActive(false);
    }
}

TEST_F(ParticleTest, PlayStopPauseClearAndEmit) {
    ParticleSystem* ps = MakeSystem(10, {});
    EXPECT_TRUE(ps->isPlaying());  // play on awake
    Simulate(1);
    ps->Pause();
    Simulate(1);
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_TRUE(ps->isPaused());
    ps->Play();  // resumes where it was
    Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 15);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    Simulate(1);
    EXPECT_EQ(ps->particleCount(), 15);  // stopping keeps the living particles
    // Emit adds particles at once, even to a stopped system and without a simulation step.
    ps->Emit(3);
    EXPECT_EQ(ps->particleCount(), 18);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    // Stops the children too and clears, so the next Play begins afresh and one second gives 10
    // again.
    ps->Stop(true, true);
    ps->Play();
    Simulate(1);
    EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticleTest, ParticlesMoveAgeAndDie) {
    ParticleSystem* ps = MakeSystem(0, {});
    ps->main.startLifetime = 1;
    ps->main.startSpeed = 2;
    ps->main.gravityModifier = 1;
    ps->shape.shapeType = ParticleShape::None;
    // With a rate of 0 this is the sole particle, and it takes the lifetime and speed set just
    // above.
    ps->Emit(1);
    Simulate(0.5f);
    ASSERT_EQ(ps->particleCount(), 1);
    // The reference is used before the next Simulate, which removes the particle.
    const auto& p = ps->particles()[0];
    // Straight out along +Z at 2 u/s, with gravity adding along +Z.
    EXPECT_NEAR(p.position.z, 2 * 0.5f + 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_NEAR(p.position.x, 0, 1e-4f);
    // Brings the age to 1.1 s, past the lifetime of 1.
    Simulate(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, PlayAndStopReachChildSystemsAndDeactivationClears) {
    ParticleSystem* parent = MakeSystem(10, {});
    ParticleSystem* child = MakeSystem(10, {});
    child->transform()->SetParent(parent->transform());
    parent->Stop();
    EXPECT_TRUE(child->isStopped());
    // Passing false limits the call to this system, whereas the plain Stop above reached the
    // child.
    parent->Play(false);
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_TRUE(child->isStopped());
    Simulate(1);
    parent->gameObject()->SetActive(false);
    EXPECT_EQ(parent->particleCount(), 0);
    Simulate(1);
    EXPECT_EQ(parent->particleCount(), 0);  // inactive systems do not simulate
}

TEST_F(ParticleTest, RunsInsideTheEngineFrameWithoutADisplay) {
    Graphics::Install();
    ParticleSystem* ps = MakeSystem(30, {});
    // Thirty frames are half a second, so a rate of 30 gives 15 with no direct call to
    // Graphics::Simulate.
    Frames(30);
    EXPECT_EQ(ps->particleCount(), 15);
    Graphics::Uninstall();
}
