#pragma once
#include <random>
#include <vector>

#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace platform {

// A value drawn between min and max (equal for a constant).
struct MinMaxCurve {
    float min = 0, max = 0;
    MinMaxCurve() = default;
    MinMaxCurve(float constant) : min(constant), max(constant) {}  // NOLINT: as a plain float
    MinMaxCurve(float lo, float hi) : min(lo), max(hi) {}
    float constant() const { return max; }
    template <class V>
    void Fields(V& v) {
        v("min", min);
        v("max", max);
    }
};

enum class ParticleShape { None, Cone, Sphere };
enum class SimulationSpace { Local, World };
template <>
struct EnumNames<ParticleShape> {
    static constexpr EnumEntry items[] = {{"None", 0}, {"Cone", 1}, {"Sphere", 2}};
};
template <>
struct EnumNames<SimulationSpace> {
    static constexpr EnumEntry items[] = {{"Local", 0}, {"World", 1}};
};

struct ParticleBurst {
    float time = 0;
    int count = 10;
    int cycleCount = 1;  // 0 repeats for as long as the system emits
    float repeatInterval = 0.01f;
    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("count", count);
        v("cycleCount", cycleCount);
        v("repeatInterval", repeatInterval);
    }
};

// Billboard particles, simulated in game time by the render system, headless too.
// The world's down is +Z (height grows toward −Z), so gravity pulls along +Z.
class ParticleSystem : public Renderer {
public:
    struct MainModule {
        float duration = 5;
        bool loop = true;
        float startDelay = 0;
        MinMaxCurve startLifetime{5};
        MinMaxCurve startSpeed{5};
        MinMaxCurve startSize{1};
        MinMaxCurve startRotation{0};  // radians, about the view axis
        Color startColor = Color::white();
        float gravityModifier = 0;
        bool playOnAwake = true;
        int maxParticles = 1000;  // held to kParticleLimit
        SimulationSpace simulationSpace = SimulationSpace::Local;
        template <class V>
        void Fields(V& v) {
            v("duration", duration);
            v("loop", loop);
            v("startDelay", startDelay);
            v("startLifetime", startLifetime);
            v("startSpeed", startSpeed);
            v("startSize", startSize);
            v("startRotation", startRotation);
            v("startColor", startColor);
            v("gravityModifier", gravityModifier);
            v("playOnAwake", playOnAwake);
            v("maxParticles", maxParticles);
            v("simulationSpace", simulationSpace);
        }
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;  // particles per second
        std::vector<ParticleBurst> bursts;
        template <class V>
        void Fields(V& v) {
            v("enabled", enabled);
            v("rateOverTime", rateOverTime);
            v("bursts", bursts);
        }
    };
    struct ShapeModule {
        ParticleShape shapeType = ParticleShape::Cone;
        float angle = 25;  // cone half-angle, degrees; the cone opens along local +Z
        float radius = 1;
        template <class V>
        void Fields(V& v) {
            v("shapeType", shapeType);
            v("angle", angle);
            v("radius", radius);
        }
    };
    // Multipliers over each particle's life, from start to end (linear).
    struct SizeOverLifetimeModule {
        bool enabled = false;
        float start = 1, end = 0;
        template <class V>
        void Fields(V& v) {
            v("enabled", enabled);
            v("start", start);
            v("end", end);
        }
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Color start = Color::white(), end = Color::white().WithAlpha(0);
        template <class V>
        void Fields(V& v) {
            v("enabled", enabled);
            v("start", start);
            v("end", end);
        }
    };

    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        float age = 0, lifetime = 1;
        float size = 1, rotation = 0;
        Color color = Color::white();
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    SizeOverLifetimeModule sizeOverLifetime;
    ColorOverLifetimeModule colorOverLifetime;
    static inline Vector3 gravity{0, 0, 9.81f};

    // These act on the child systems too unless told otherwise.
    void Play(bool withChildren = true);
    // Stops emitting; living particles finish their lives unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits at once, whether playing or not.
    // Emits up to count particles, as many as fit under the cap.
    void Emit(int count);
    // No system holds more than this many particles, whatever its maxParticles says.
    static constexpr int kParticleLimit = 100000;
    // Playing (emitting, or waiting for its last particles) and not paused.
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return time_; }

    // One step of the simulation (the render system calls it every frame).
    void Simulate(float dt);
    static const std::vector<ParticleSystem*>& all();

    Color GetColor() const override { return main.startColor; }
    void SetColor(const Color& c) override { main.startColor = c; }
    Bounds bounds() const override;
    void CollectDrawItems(const DrawContext& ctx, std::vector<DrawItem>& out) override;

    template <class V>
    void Fields(V& v) {
        Renderer::Fields(v);
        v("main", main);
        v("emission", emission);
        v("shape", shape);
        v("sizeOverLifetime", sizeOverLifetime);
        v("colorOverLifetime", colorOverLifetime);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~ParticleSystem() override;

protected:
    const Material* DefaultMaterial() const override { return DefaultSpriteMaterial(); }

private:
    enum class State { Stopped, Playing, Paused };
    template <class F>
    void ForTree(bool withChildren, F f);
    void Restart();
    void EmitOne();
    void EmitUntil(float from, float to);
    float Draw(const MinMaxCurve& c);
    Vector3 ToWorld(Vector3 p) const;

    std::vector<Particle> particles_;
    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0;       // since Play, delay included
    float rateCarry_ = 0;  // fraction of a particle owed by the rate
    std::vector<int> burstsDone_;
    std::mt19937 rng_;
    Mesh quads_{"Particles"};
};

}  // namespace platform
