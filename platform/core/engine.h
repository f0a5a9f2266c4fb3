#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/coroutine.h"

namespace platform {

class Behaviour;
class Object;
struct EngineTask;

// Where a subsystem hooks into the frame.
enum class Phase {
    Input,        // start of the frame
    PhysicsStep,  // each fixed step, after FixedUpdate: step the world, then send contacts
    Navigation,   // before Update
    Tweens,       // after Update and the timed sequences
    Animators,
    Render,    // after LateUpdate
    FrameEnd,  // after end-of-frame waits and destroys; a requested scene load runs here
};

// The frame loop. Everything runs on the main thread, in the order of Phase.
class Engine {
public:
    // A system called in its phase with the frame's (or the fixed step's) game delta time.
    static void AddSystem(Phase phase, std::string name, std::function<void(float dt)> run);
    static void RemoveSystem(const std::string& name);

    // One frame of the given real duration.
    static void Frame(float unscaledDeltaTime);
    // Forgets every behaviour, sequence and scheduled call (tests and shutdown).
    static void Reset();

    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }

    // While a batch is open, new objects and components wake up only when it closes.
    static bool activationSuspended() { return suspendDepth_ > 0; }

private:
    friend class Behaviour;
    friend class GameObject;
    friend class ActivationBatch;
    friend void Destroy(Object*);
    friend void Destroy(Object*, float);
    friend void DestroyImmediate(Object*);

    static void OnEnabled(Behaviour* b);
    static void OnDisabled(Behaviour* b);
    static void RunSystems(Phase phase, float dt);
    static void RunList(int which);
    static void RunPendingStarts();
    static void FlushDestroys();
    static void StepTask(EngineTask& t);
    static void FinishTask(EngineTask& t);
    static void ResumeTasks(YieldInstruction::Kind pass);
    static void StopTasks(const std::function<bool(const EngineTask&)>& pred);
    static inline bool quitRequested_ = false;
    static inline int suspendDepth_ = 0;
};

// Groups the creation of many objects (a scene, a template copy) so that Awake and OnEnable
// run only once every object and field is in place.
class ActivationBatch {
public:
    ActivationBatch() { ++Engine::suspendDepth_; }
    ~ActivationBatch() { --Engine::suspendDepth_; }
    ActivationBatch(const ActivationBatch&) = delete;
    ActivationBatch& operator=(const ActivationBatch&) = delete;
};

}  // namespace platform
