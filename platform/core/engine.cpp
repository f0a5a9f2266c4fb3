/*
 * Drives the frame: advances the clocks, then runs systems by phase, behaviour calls, coroutines,
 * scheduled calls and queued destruction in a fixed order. All tables live in one State and may be
 * changed by the very callbacks they trigger. Loops therefore go by index, removals leave nulls or
 * flags behind, and the gaps are closed at set points later. Object handles stored beside raw
 * pointers tell whether the target still lives before it is used.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <memory>

#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"

namespace platform {

namespace {

struct System {
    Phase phase;
    std::string name;
    std::function<void(float)> run;
};

// A stable list walked by index; removals leave holes that are closed after the frame.
struct CallList {
    std::vector<Behaviour*> items;
    bool hasHoles = false;
};

}  // namespace

// One started sequence. root owns the chain of nested frames; once it is empty the task is over
// and its entry just waits to be swept. stopRequested is set both by a stop from outside and by a
// normal end.
struct EngineTask {
    uint64_t id = 0;
    std::string name;
    Behaviour* owner = nullptr;
    ObjectHandle ownerHandle;
    Co::Handle root;
    bool running = false;
    bool stopRequested = false;
};

namespace {

struct ScheduledCall {
    Behaviour* owner;
    ObjectHandle ownerHandle;
    std::string method;
    double at;
    float repeatRate;  // 0: once
    bool cancelled = false;
};

struct DelayedDestroy {
    Object* object;
    ObjectHandle handle;
    double at;
};

struct State {
    std::vector<System> systems;
    CallList lists[3];
    std::vector<Behaviour*> pendingStarts;
    std::vector<std::unique_ptr<EngineTask>> tasks;
    uint64_t nextTaskId = 1;
    std::vector<ScheduledCall> calls;
    std::vector<std::pair<Object*, ObjectHandle>> destroyQueue;
    std::vector<DelayedDestroy> delayedDestroys;
    float fixedAccumulator = 0;
};

State& S() {
    static State state;
    return state;
}

Co::Handle Leaf(Co::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}

// Each wait completes in one kind of pass. A next-frame wait asked for in frame 7 is ready in
// frame 8, while an end-of-frame wait can complete in the frame that asked for it.
bool Ready(const YieldInstruction& y, YieldInstruction::Kind pass) {
    using K = YieldInstruction::Kind;
    switch (y.kind) {
        case K::None:
            return true;
        case K::Seconds:
            return pass == K::NextFrame && Time::timeAsDouble() >= y.until;
        case K::RealSeconds:
            return pass == K::NextFrame && Time::unscaledTimeAsDouble() >= y.until;
        case K::NextFrame:
            return pass == K::NextFrame && Time::frameCount() > y.frame;
        case K::Until:
            return pass == K::NextFrame && y.predicate && y.predicate();
        case K::EndOfFrame:
            return pass == K::EndOfFrame && y.frame <= Time::frameCount();
        case K::FixedStep:
            return pass == K::FixedStep && Time::fixedStepCount() > y.frame;
    }
    return false;
}

}  // namespace

void Engine::FinishTask(EngineTask& t) {
    if (t.root) t.root.destroy();
    t.root = {};
    // The owner may have died before its task, so its counter is touched only while the handle is
    // alive.
    if (t.owner && t.ownerHandle.Alive()) --t.owner->runningTasks_;
}

// Resumes the innermost sequence until the task waits again or ends.
void Engine::StepTask(EngineTask& t) {
    Co::Handle h = Leaf(t.root);
    t.running = true;
    while (true) {
        h.promise().pending = {};
        h.resume();
        // Code run by the sequence may have stopped this very task. Its frames could not be
        // destroyed while running, so that happens below, now that it has suspended.
        if (t.stopRequested) break;
        if (h.done()) {
            Co::Handle parent = h.promise().parent;
            if (!parent) {
                t.stopRequested = true;
                break;
            }
            // Unlinked before the frame is destroyed; otherwise the parent would keep a dangling
            // child that Leaf would follow and its destructor would destroy again.
            parent.promise().child = {};
            h.destroy();
            h = parent;
            continue;
        }
        if (h.promise().child) {
            h = h.promise().child;  // a nested sequence starts at once
            continue;
        }
        break;
    }
    t.running = false;
    if (t.stopRequested) FinishTask(t);
}

void Engine::ResumeTasks(YieldInstruction::Kind pass) {
    auto& tasks = S().tasks;
    // Tasks started during the pass have already run to their first wait, so they are left for a
    // later pass. They may reallocate the vector, but each task sits on the heap and t stays
    // valid.
    size_t count = tasks.size();
    for (size_t i = 0; i < count; ++i) {
        EngineTask& t = *tasks[i];
        if (!t.root) continue;
        if (Ready(Leaf(t.root).promise().pending, pass)) StepTask(t);
    }
    // Finished entries are swept once per frame, after the loop, so no index shifts during a pass.
    if (pass == YieldInstruction::Kind::NextFrame)
        std::erase_if(tasks, [](const std::unique_ptr<EngineTask>& t) { return !t->root; });
}

namespace {

void CallMethod(Behaviour* b, const std::string& method) {
    const ComponentType* type = TypeRegistry::Of(*b);
    if (type) {
        if (auto it = type->methods.find(method); it != type->methods.end()) {
            it->second(*b);
            return;
        }
    }
    Debug::LogError("Invoke: " + (type ? type->name : std::string("component")) +
                    " has no method named " + method);
}

void RunScheduledCalls() {
    auto& calls = S().calls;
    // Calls added by the methods below wait for the next frame, even with no delay.
    size_t count = calls.size();
    for (size_t i = 0; i < count; ++i) {
        if (calls[i].cancelled || Time::timeAsDouble() < calls[i].at) continue;
        if (!calls[i].ownerHandle.Alive()) {
            calls[i].cancelled = true;
            continue;
        }
        Behaviour* owner = calls[i].owner;
        std::string method = calls[i].method;
        // Counted from the due time rather than the current one, so repeats don't drift. A call
        // due at 1.0 with rate 0.5 that runs at 1.7 is next due at 1.5, and catches up in the next
        // frame, one call per frame.
        if (calls[i].repeatRate > 0)
            calls[i].at += calls[i].repeatRate;
        else
            calls[i].cancelled = true;
        CallMethod(owner, method);  // may add calls, so no reference is held across it
    }
    std::erase_if(calls, [](const ScheduledCall& c) { return c.cancelled; });
}

}  // namespace

void Engine::AddSystem(Phase phase, std::string name, std::function<void(float)> run) {
    // A name is unique: adding a system again replaces the old one.
    RemoveSystem(name);
    auto& systems = S().systems;
    // upper_bound inserts behind systems of the same phase, which therefore run in the order they
    // were added.
    auto at = std::upper_bound(systems.begin(), systems.end(), phase,
                               [](Phase p, const System& s) { return p < s.phase; });
    systems.insert(at, System{phase, std::move(name), std::move(run)});
}

void Engine::RemoveSystem(const std::string& name) {
    std::erase_if(S().systems, [&](const System& s) { return s.name == name; });
}

void Engine::RunSystems(Phase phase, float dt) {
    for (size_t i = 0; i < S().systems.size(); ++i)
        if (S().systems[i].phase == phase) S().systems[i].run(dt);
}

void Engine::OnEnabled(Behaviour* b) {
    if (!b->started_) S().pendingStarts.push_back(b);
    for (int i = 0; i < 3; ++i) {
        if (!b->wantsCall_[i] || b->listIndex_[i] >= 0) continue;
        b->listIndex_[i] = static_cast<int>(S().lists[i].items.size());
        S().lists[i].items.push_back(b);
    }
}

void Engine::OnDisabled(Behaviour* b) {
    for (int i = 0; i < 3; ++i) {
        if (b->listIndex_[i] < 0) continue;
        // A hole instead of an erase: RunList may be walking this list, and the other behaviours'
        // indices must stay right.
        S().lists[i].items[static_cast<size_t>(b->listIndex_[i])] = nullptr;
        S().lists[i].hasHoles = true;
        b->listIndex_[i] = -1;
    }
    // Only a behaviour that has not started can wait for its Start.
    if (!b->started_)
        std::replace(S().pendingStarts.begin(), S().pendingStarts.end(), b,
                     static_cast<Behaviour*>(nullptr));
}

void Engine::RunPendingStarts() {
    // Starts may enable further behaviours; those start in this same pass.
    auto& pending = S().pendingStarts;
    // The size is read afresh each round so that behaviours added by a Start are reached.
    for (size_t i = 0; i < pending.size(); ++i) {
        Behaviour* b = pending[i];
        if (!b || b->started_ || !b->enabledInHierarchy_) continue;
        // Set before the call, so that disabling and enabling again inside Start doesn't queue a
        // second one.
        b->started_ = true;
        b->Start();
    }
    pending.clear();
}

void Engine::RunList(int which) {
    auto& list = S().lists[which];
    // Behaviours that join during the walk are appended past this count and get their first call
    // in a later walk.
    size_t count = list.items.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = list.items[i];
        if (!b || !b->started_) continue;  // enabled during this frame: starts next frame
        switch (which) {
            case 0:
                b->Update();
                break;
            case 1:
                b->FixedUpdate();
                break;
            default:
                b->LateUpdate();
                break;
        }
        // The base call clears the wish: a behaviour without that method leaves the list.
        if (list.items[i] == b && !b->wantsCall_[which]) {
            list.items[i] = nullptr;
            list.hasHoles = true;
            b->listIndex_[which] = -1;
        }
    }
}

void Engine::FlushDestroys() {
    auto& delayed = S().delayedDestroys;
    for (size_t i = 0; i < delayed.size();) {
        if (Time::timeAsDouble() >= delayed[i].at) {
            // This only moves the object to the queue below, which is emptied in this same flush.
            if (delayed[i].handle.Alive()) Destroy(delayed[i].object);
            delayed.erase(delayed.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // OnDestroy may destroy more; those go in the same flush.
    auto& queue = S().destroyQueue;
    for (size_t i = 0; i < queue.size(); ++i) {
        // Copied out, because OnDestroy may grow the queue and move its entries.
        auto [object, handle] = queue[i];
        // Skips an object queued twice or already destroyed along with another.
        if (handle.Alive()) DestroyImmediate(object);
    }
    queue.clear();
}

void Engine::Frame(float unscaledDeltaTime) {
    // The cap applies before scaling: with a maximum of 0.1 and a time scale of 0.5, a frame of
    // 0.3 advances game time by 0.05. Unscaled time takes the full 0.3.
    float dt = std::min(unscaledDeltaTime, Time::maximumDeltaTime) * Time::timeScale_;
    Time::unscaledDeltaTime_ = unscaledDeltaTime;
    Time::unscaledTime_ += unscaledDeltaTime;
    Time::deltaTime_ = dt;
    Time::time_ += dt;
    ++Time::frameCount_;

    RunSystems(Phase::Input, dt);
    RunPendingStarts();

    auto& st = S();
    st.fixedAccumulator += dt;
    float step = Time::fixedDeltaTime_;
    // Runs as many whole steps as fit and carries the rest over: 0.05 of game time with a step of
    // 0.02 makes two steps and leaves 0.01. A step of 0 would never use up the time, hence the
    // first test.
    while (step > 0 && st.fixedAccumulator >= step) {
        st.fixedAccumulator -= step;
        Time::inFixedStep_ = true;
        Time::fixedTime_ += step;
        ++Time::fixedStepCount_;
        RunList(1);
        RunSystems(Phase::PhysicsStep, step);
        ResumeTasks(YieldInstruction::Kind::FixedStep);
        Time::inFixedStep_ = false;
    }

    RunSystems(Phase::Navigation, dt);
    // Behaviours enabled since the first pass, for instance by a physics step, get their Start
    // before this frame's updates.
    RunPendingStarts();
    RunList(0);
    ResumeTasks(YieldInstruction::Kind::NextFrame);
    RunScheduledCalls();
    RunSystems(Phase::Tweens, dt);
    RunSystems(Phase::Animators, dt);
    RunList(2);
    RunSystems(Phase::Render, dt);

    Time::inEndOfFrame_ = true;
    ResumeTasks(YieldInstruction::Kind::EndOfFrame);
    Time::inEndOfFrame_ = false;
    FlushDestroys();

    // Closes the holes once the lists are no longer being walked, including those left by the
    // flush. Every listIndex_ must be renumbered, as OnDisabled writes through it.
    for (int i = 0; i < 3; ++i) {
        auto& list = st.lists[i];
        if (!list.hasHoles) continue;
        std::erase(list.items, nullptr);
        for (size_t k = 0; k < list.items.size(); ++k)
            list.items[k]->listIndex_[i] = static_cast<int>(k);
        list.hasHoles = false;
    }
    RunSystems(Phase::FrameEnd, dt);
}

// Clears tasks, calls, lists and clocks but keeps the registered systems. nextTaskId also runs on,
// so a Coroutine kept from before can't match a new task.
void Engine::Reset() {
    auto& st = S();
    for (auto& t : st.tasks)
        if (t->root) t->root.destroy();
    st.tasks.clear();
    st.calls.clear();
    st.destroyQueue.clear();
    st.delayedDestroys.clear();
    st.pendingStarts.clear();
    for (auto& list : st.lists) {
        for (Behaviour* b : list.items)
            if (b) std::fill(std::begin(b->listIndex_), std::end(b->listIndex_), -1);
        list.items.clear();
        list.hasHoles = false;
    }
    st.fixedAccumulator = 0;
    Time::time_ = Time::unscaledTime_ = Time::fixedTime_ = 0;
    Time::deltaTime_ = Time::unscaledDeltaTime_ = 0;
    Time::frameCount_ = Time::fixedStepCount_ = 0;
    Time::timeScale_ = 1;
    quitRequested_ = false;
}

// ---- Behaviour services that live in the engine's tables ----

Coroutine Behaviour::StartCoroutine(Co routine) {
    return StartCoroutine(std::string(), std::move(routine));
}

Coroutine Behaviour::StartCoroutine(const std::string& routineName, Co routine) {
    // Takes over the frame: from here it must go into a task or be destroyed, as the refusal below
    // does.
    Co::Handle h = routine.Release();
    if (!h) return {};
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Debug::LogError("Coroutine '" + routineName + "' couldn't be started because the object " +
                        (gameObject() ? gameObject()->name : std::string()) + " is inactive");
        h.destroy();
        return {};
    }
    auto task = std::make_unique<EngineTask>();
    task->id = S().nextTaskId++;
    task->name = routineName;
    task->owner = this;
    task->ownerHandle = handle();
    task->root = h;
    ++runningTasks_;
    EngineTask& t = *task;
    S().tasks.push_back(std::move(task));
    // The first step may finish the task or start others. Its entry outlives both, so the id can
    // still be read, and the returned Coroutine may name a sequence that has already ended.
    Engine::StepTask(t);
    return {t.id};
}

void Engine::StopTasks(const std::function<bool(const EngineTask&)>& pred) {
    for (auto& t : S().tasks) {
        if (!t->root || !pred(*t)) continue;
        t->stopRequested = true;
        // A sequence that stops itself is torn down when it next suspends.
        if (!t->running) FinishTask(*t);
    }
}

void Behaviour::StopCoroutine(Coroutine routine) {
    if (routine.id == 0) return;
    Engine::StopTasks([&](const EngineTask& t) { return t.id == routine.id; });
}

void Behaviour::StopCoroutine(const std::string& routineName) {
    Engine::StopTasks(
        [&](const EngineTask& t) { return t.owner == this && t.name == routineName; });
}

void Behaviour::StopAllCoroutines() {
    // The counter spares a search through all tasks when this behaviour owns none.
    if (runningTasks_ == 0) return;
    Engine::StopTasks([&](const EngineTask& t) { return t.owner == this; });
}

void Behaviour::Invoke(const std::string& method, float delay) {
    // A rate of 0 marks a call that runs once.
    InvokeRepeating(method, delay, 0);
}

void Behaviour::InvokeRepeating(const std::string& method, float delay, float repeatRate) {
    S().calls.push_back({this, handle(), method, Time::timeAsDouble() + delay, repeatRate});
}

void Behaviour::CancelInvoke() {
    // Only flagged, since the call may come from a method that RunScheduledCalls is running; the
    // entries are erased at the end of its pass.
    for (auto& c : S().calls)
        if (c.owner == this) c.cancelled = true;
}

void Behaviour::CancelInvoke(const std::string& method) {
    for (auto& c : S().calls)
        if (c.owner == this && c.method == method) c.cancelled = true;
}

bool Behaviour::IsInvoking(const std::string& method) const {
    return std::any_of(S().calls.begin(), S().calls.end(), [&](const ScheduledCall& c) {
        return c.owner == this && !c.cancelled && c.method == method;
    });
}

// ---- destruction ----

void Destroy(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // A game object is queued once however often it is asked for. Other objects may be queued
        // repeatedly, and the handle check in FlushDestroys drops the repeats.
        if (go->destroyRequested_) return;
        go->destroyRequested_ = true;
    }
    S().destroyQueue.emplace_back(object, object->handle());
}

void Destroy(Object* object, float delay) {
    if (!object) return;
    if (delay <= 0) return Destroy(object);
    // Measured in game time, so the delay stands still while the time scale is 0.
    S().delayedDestroys.push_back({object, object->handle(), Time::timeAsDouble() + delay});
}

}  // namespace platform
