/*
 * Simulates particles on the CPU and turns them into camera-facing quads. Simulate moves and
 * retires the living ones, then walks the clock through delay and cycles, where EmitUntil works
 * out how many are due and Emit adds them under the cap. CollectDrawItems rebuilds quads_ from the
 * survivors for the camera it is given. state_ and emitting_ are separate because a system that
 * has finished emitting still plays until its last particle dies.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/core/game_object.h"
#include "platform/math/checked_cast.h"
#include "platform/render/camera.h"
#include "platform/render/enabled_list.h"

namespace platform {

using Systems = EnabledList<ParticleSystem>;

namespace {
// Each system draws from its own stream so effects never disturb the game's random numbers,
// yet a repeated run sees the same particles.
uint32_t NextSeed() {
    static uint32_t counter = 0;
    // The multiplier is odd, so seeds do not repeat until the 32-bit counter itself wraps.
    return 0x9E3779B9u * ++counter;
}
}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::all() {
    return Systems::items();
}

void ParticleSystem::Awake() {
    rng_.seed(NextSeed());
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    Systems::Add(this);
    // Only this system starts here; a child system follows its own playOnAwake when it is enabled.
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    Systems::Remove(this);
    state_ = State::Stopped;
    emitting_ = false;
    particles_.clear();
}

ParticleSystem::~ParticleSystem() {
    Systems::Remove(this);
}

template <class F>
void ParticleSystem::ForTree(bool withChildren, F f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

void ParticleSystem::Restart() {
    state_ = State::Playing;
    emitting_ = true;
    time_ = 0;
    rateCarry_ = 0;
    burstsDone_.assign(emission.bursts.size(), 0);
}

void ParticleSystem::Play(bool withChildren) {
    // A paused system resumes with its clock kept, and one already emitting is left alone. The
    // rest, including one waiting for its last particles, start a new cycle while their old
    // particles live on.
    ForTree(withChildren, [](ParticleSystem& ps) {
        if (ps.state_ == State::Paused)
            ps.state_ = State::Playing;
        else if (!ps.isEmitting())
            ps.Restart();
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForTree(withChildren, [clear](ParticleSystem& ps) {
        // Particles left alive keep moving and aging, because Simulate returns early for Paused
        // but not for Stopped.
        ps.emitting_ = false;
        if (clear) ps.particles_.clear();
        ps.state_ = State::Stopped;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) { ps.state_ = State::Paused; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    // With a cap of 1000 and 990 alive, Emit(25) adds 10. If the cap was lowered below the living
    // count, room is negative and the loop does not run.
    int room = std::clamp(main.maxParticles, 0, kParticleLimit) - particleCount();
    for (int i = 0; i < std::min(count, room); ++i) EmitOne();
}

float ParticleSystem::Draw(const MinMaxCurve& c) {
    // A constant uses up no random number. Below, the ends are ordered because the distribution
    // requires its lower bound first.
    if (c.min == c.max) return c.max;
    return std::uniform_real_distribution<float>(std::min(c.min, c.max),
                                                 std::max(c.min, c.max))(rng_);
}

void ParticleSystem::EmitOne() {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Vector3 pos, dir{0, 0, 1};
    constexpr float pi = std::numbers::pi_v<float>;
    if (shape.shapeType == ParticleShape::Cone) {
        // The square root spreads particles evenly over the disc: a draw of 0.25 gives rho 0.5, so
        // a quarter of them land in the inner half radius, which has a quarter of the area. Tilt
        // grows with rho, so at angle 25 the center goes straight and the rim leans 25 degrees.
        float rho = std::sqrt(unit(rng_)), theta = unit(rng_) * 2 * pi;
        float tilt = shape.angle * pi / 180.0f * rho;
        pos = Vector3(std::cos(theta), std::sin(theta), 0) * (rho * shape.radius);
        dir = {std::sin(tilt) * std::cos(theta), std::sin(tilt) * std::sin(theta), std::cos(tilt)};
    } else if (shape.shapeType == ParticleShape::Sphere) {
        // A uniform z gives directions spread evenly over the sphere. The cube root below does the
        // same for volume: a draw of 0.125 lands at half the radius.
        float z = unit(rng_) * 2 - 1, theta = unit(rng_) * 2 * pi, r = std::sqrt(1 - z * z);
        dir = {r * std::cos(theta), r * std::sin(theta), z};
        pos = dir * (shape.radius * std::cbrt(unit(rng_)));
    }
    Particle p;
    // The floor keeps CollectDrawItems from dividing age by zero.
    p.lifetime = std::max(1e-4f, Draw(main.startLifetime));
    p.velocity = dir * Draw(main.startSpeed);
    p.position = pos;
    if (main.simulationSpace == SimulationSpace::World) {
        // World particles are converted once, at birth, so they stay behind when the emitter
        // moves; local ones follow it through ToWorld.
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->TransformDirection(p.velocity);
    }
    p.size = Draw(main.startSize);
    p.rotation = Draw(main.startRotation);
    p.color = main.startColor;
    particles_.push_back(p);
}

// Emits what the rate and the bursts owe between cycle times `from` and `to`.
void ParticleSystem::EmitUntil(float from, float to) {
    constexpr float kMax = std::numeric_limits<float>::max();
    // At 10 per second and 1/60 s frames, each step owes about 0.167, so the carry yields one
    // particle on the sixth step.
    double owed = rateCarry_ + double(ClampFinite(emission.rateOverTime, 0, kMax)) * (to - from);
    // The slack keeps float sums of frame times (60 × 1/60) from losing a particle. What does
    // not fit under the cap is dropped, not owed, so a huge rate costs no more than a full one.
    double whole = std::floor(owed + 1e-4);
    // The slack can round up, leaving a remainder just below zero: 0.99995 owed emits 1 and
    // carries 0.
    rateCarry_ = static_cast<float>(std::clamp(owed - whole, 0.0, 1.0));
    Emit(SaturatingCast<int>(whole));
    for (size_t b = 0; b < emission.bursts.size(); ++b) {
        const ParticleBurst& burst = emission.bursts[b];
        int& done = burstsDone_[b];
        float interval = ClampFinite(burst.repeatInterval, 1e-3f, kMax);
        // The window includes `from` but not `to`, so a burst on the border of two steps fires
        // once. With time 0, interval 0.5 and one repeat done, the step 0.4 to 0.6 fires at 0.5
        // and stops at 1.0. Repeats already past, say while emission was disabled, are counted but
        // not emitted.
        while (burst.cycleCount <= 0 || done < burst.cycleCount) {
            float at = burst.time + interval * static_cast<float>(done);
            if (!(at < to && at < main.duration)) break;  // a NaN time ends it too
            if (at >= from) Emit(burst.count);
            ++done;
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    if (state_ == State::Paused || dt <= 0) return;
    // Living particles move before new ones are emitted, so newborns begin at age 0 in their
    // starting place. Velocity changes before position, so gravity already acts within this step.
    Vector3 pull = gravity * (main.gravityModifier * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += pull;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (state_ == State::Playing && emitting_) {
        float left = dt;
        // The delay runs first, then the cycles; a looping system wraps into a new cycle.
        while (left > 0 && emitting_) {
            // Negative while the delay runs. With a delay of 1, time_ at 0.75 and a step of 0.5,
            // 0.25 is waited out and the other 0.25 emits.
            float cycle = time_ - main.startDelay;
            if (cycle < 0) {
                float wait = std::min(left, -cycle);
                time_ += wait;
                left -= wait;
                continue;
            }
            float duration = std::max(main.duration, 1e-3f);
            // Steps are cut at the cycle's end: 0.3 s begun at 4.9 of 5 spends 0.1 here and 0.2 in
            // the next cycle.
            float step = std::min(left, duration - cycle);
            if (emission.enabled) EmitUntil(cycle, cycle + step);
            time_ += step;
            left -= step;
            if (time_ - main.startDelay >= duration - 1e-6f) {
                if (main.loop) {
                    // Back to the end of the delay, not to 0, so the delay runs only once per
                    // Restart. rateCarry_ is kept across the wrap.
                    time_ = main.startDelay;
                    burstsDone_.assign(emission.bursts.size(), 0);
                } else {
                    emitting_ = false;
                }
            }
        }
    }
    if (state_ == State::Playing && !emitting_ && particles_.empty()) state_ = State::Stopped;
}

Vector3 ParticleSystem::ToWorld(Vector3 p) const {
    return main.simulationSpace == SimulationSpace::World ? p : transform()->TransformPoint(p);
}

Bounds ParticleSystem::bounds() const {
    Bounds b(transform()->position(), Vector3::zero());
    for (const Particle& p : particles_) b.Encapsulate(ToWorld(p.position));
    return b;
}

void ParticleSystem::CollectDrawItems(const DrawContext& ctx, std::vector<DrawItem>& out) {
    if (particles_.empty() || !ctx.camera) return;
    const Transform* cam = ctx.camera->transform();
    Vector3 camRight = cam->right(), camUp = cam->up();
    std::vector<Vector3> verts;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<int> tris;
    verts.reserve(particles_.size() * 4);
    Bounds box(transform()->position(), Vector3::zero());  // as bounds() has it
    for (const Particle& p : particles_) {
        // Stays below 1, as Simulate removes particles that reach their lifetime.
        float t = p.age / p.lifetime;
        float size = p.size * (sizeOverLifetime.enabled
                                   ? sizeOverLifetime.start +
                                         (sizeOverLifetime.end - sizeOverLifetime.start) * t
                                   : 1.0f);
        Color c = p.color;
        if (colorOverLifetime.enabled)
            c = c * Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, t);
        float cs = std::cos(p.rotation), sn = std::sin(p.rotation);
        // Both half-edges turn by the same angle and stay perpendicular, so the corners at plus or
        // minus r and u form a square with side `size`.
        Vector3 r = (camRight * cs + camUp * sn) * (size * 0.5f);
        Vector3 u = (camUp * cs - camRight * sn) * (size * 0.5f);
        Vector3 center = ToWorld(p.position);
        box.Encapsulate(center);
        int base = static_cast<int>(verts.size());
        verts.insert(verts.end(), {center - r - u, center - r + u, center + r + u, center + r - u});
        uvs.insert(uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        colors.insert(colors.end(), 4, c);
        // Corners run bottom left, top left, top right, bottom right, so both triangles wind
        // clockwise toward the camera.
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    quads_.Clear();
    // Vertices go in before triangles, or SetTriangles would refuse the indices.
    quads_.SetVertices(std::move(verts));
    quads_.SetUVs(std::move(uvs));
    quads_.SetColors(std::move(colors));
    quads_.SetTriangles(std::move(tris));
    // The corners are already in world space, hence the identity matrix.
    DrawItem item = MakeItem(&quads_, 0, DrawMaterial(0), Matrix4x4(1.0f), box.center);
    item.doubleSided = true;
    item.castShadows = false;
    out.push_back(item);
}

}  // namespace platform
