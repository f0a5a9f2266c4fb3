/*
 * Runs the tweens from a pool of reusable slots. Update walks the ids in start order and hands
 * each live tween to Advance, which waits out the delay, lets Begin capture the start values, has
 * Apply write the eased value, and passes a finished tween to Finish. Callbacks may start, cancel
 * or complete tweens in the middle of this, so a tween inside its own start or value callback is
 * only flagged, and ended ids stay in active_ until the pass is over. Targets are checked through
 * their handles before their raw pointers are used.
 */
#include "platform/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/graphic_targets.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"

namespace platform {

namespace {

// Used when a tween is made before Init was called.
constexpr int kDefaultCapacity = 256;
// Frame times summed in floats fall a hair short of round durations.
constexpr float kTimeEpsilon = 1e-5f;

// A missing object or component counts as alive, so a value tween without an owner is not dropped.
bool Alive(const TweenState& t) {
    return (!t.object || t.objectHandle.Alive()) && (!t.component || t.componentHandle.Alive());
}

// A single component target takes precedence. Otherwise the components are scanned on each call,
// which needs a non-null object; Make ensures that for the colour and alpha kinds.
template <class Fn>
void ForEachColorTarget(const TweenState& t, Fn fn) {
    if (t.colorTarget) {
        fn(*t.colorTarget);
        return;
    }
    for (auto& c : t.object->components())
        if (auto* target = dynamic_cast<IColorTarget*>(c.get())) fn(*target);
}

IColorTarget* FirstColorTarget(const TweenState& t) {
    IColorTarget* first = nullptr;
    ForEachColorTarget(t, [&](IColorTarget& c) {
        if (!first) first = &c;
    });
    return first;
}

// Reads a transform vector into from[], one axis or all three.
void ReadVector(TweenState& t, Vector3 v) {
    if (t.axis >= 0) {
        // A single axis is kept in from[0], not from[axis], to line up with to[0].
        t.from[0] = v[t.axis];
        return;
    }
    for (int i = 0; i < 3; ++i) t.from[i] = v[i];
}

// Starts from the current vector, so the other axes keep whatever they have now and MoveX and
// MoveY can run together on one object.
Vector3 WriteVector(const TweenState& t, Vector3 current, const float* v) {
    if (t.axis >= 0) {
        current[t.axis] = v[0];
        return current;
    }
    return {v[0], v[1], v[2]};
}

void SetColor(TweenState& t, const float* v) {
    Color c{v[0], v[1], v[2], v[3]};
    ForEachColorTarget(t, [&](IColorTarget& target) { target.SetColor(c); });
}

// Changes alpha only, so targets with different colours keep them.
void SetAlpha(TweenState& t, float a) {
    ForEachColorTarget(
        t, [&](IColorTarget& target) { target.SetColor(target.GetColor().WithAlpha(a)); });
}

// Must run after Begin has resolved relative end values. An absolute rotation is measured as the
// angle between the two rotations, other kinds as a straight line over the used floats: (0, 0, 0)
// to (3, 4, 0) is 5.
float Distance(const TweenState& t) {
    if (t.kind == TweenKind::LocalEuler && !t.relative)
        return Quaternion::Angle(t.fromRotation, t.toRotation);
    float sum = 0;
    for (int i = 0; i < t.count; ++i) sum += (t.to[i] - t.from[i]) * (t.to[i] - t.from[i]);
    return std::sqrt(sum);
}

// Takes the start values from the target as it is now, when the delay is over.
void Begin(TweenState& t) {
    t.started = true;
    Transform* tr = t.object ? t.object->transform() : nullptr;
    switch (t.kind) {
        case TweenKind::Value:
            break;
        case TweenKind::Position:
            ReadVector(t, tr->position());
            break;
        case TweenKind::LocalPosition:
            ReadVector(t, tr->localPosition());
            break;
        case TweenKind::Scale:
            ReadVector(t, tr->localScale());
            break;
        case TweenKind::LocalEuler:
            // Both forms are captured: a relative turn interpolates the Euler angles, an absolute
            // one the two rotations. toRotation is built before the relative offset is added and
            // is not used for relative turns.
            ReadVector(t, tr->localEulerAngles());
            t.fromRotation = tr->localRotation();
            t.toRotation = Quaternion::Euler(t.to[0], t.to[1], t.to[2]);
            break;
        case TweenKind::LocalAxis:
            t.fromRotation = tr->localRotation();
            break;
        case TweenKind::Color:
        case TweenKind::Alpha:
            if (IColorTarget* first = FirstColorTarget(t)) {
                Color c = first->GetColor();
                float values[4] = {c.r, c.g, c.b, c.a};
                // Alpha uses one float, so the copy below takes values[0] and the alpha has to be
                // moved there.
                if (t.kind == TweenKind::Alpha) values[0] = c.a;
                std::copy(values, values + t.count, t.from);
            } else {
                std::copy(t.to, t.to + t.count, t.from);  // nothing to show: a plain timer
            }
            break;
        case TweenKind::Fill:
            t.from[0] = t.fillTarget ? t.fillTarget->GetFillAmount() : t.to[0];
            break;
    }
    // From 3 by 2 becomes an end value of 5. LocalAxis is left out because its angle already
    // counts from the captured rotation.
    if (t.relative && t.kind != TweenKind::LocalAxis)
        for (int i = 0; i < t.count; ++i) t.to[i] += t.from[i];
    // A target already at its end value gives a duration of 0, and the tween finishes in this same
    // step.
    if (t.speed > 0) t.duration = Distance(t) / t.speed;
}

// Writes the value at eased progress e, or the exact end value. False when a value callback
// cancelled the tween or destroyed its target.
bool Apply(TweenState& t, bool atEnd) {
    // A zero duration counts as full progress, which also avoids dividing by zero.
    float e = atEnd ? 1.0f : Easing::Evaluate(t.ease, t.duration > 0 ? t.elapsed / t.duration : 1);
    float v[4];
    for (int i = 0; i < t.count; ++i)
        v[i] = atEnd ? t.to[i] : t.from[i] + (t.to[i] - t.from[i]) * e;
    Transform* tr = t.object ? t.object->transform() : nullptr;
    switch (t.kind) {
        case TweenKind::Value:
            // While busy is set, Cancel and Complete only leave a request. Freeing the slot now
            // would destroy the function that is running.
            t.busy = true;
            t.onValue(v);
            t.busy = false;
            return !t.cancelRequested && Alive(t);
        case TweenKind::Position:
            tr->set_position(WriteVector(t, tr->position(), v));
            break;
        case TweenKind::LocalPosition:
            tr->set_localPosition(WriteVector(t, tr->localPosition(), v));
            break;
        case TweenKind::Scale:
            tr->set_localScale(WriteVector(t, tr->localScale(), v));
            break;
        case TweenKind::LocalEuler:
            // Interpolating the angles themselves keeps turns beyond 360 degrees; between two
            // rotations they would be lost.
            if (t.relative)
                tr->set_localEulerAngles({v[0], v[1], v[2]});
            else if (atEnd)
                tr->set_localRotation(t.toRotation);
            else  // unclamped, so that back and elastic curves overshoot
                tr->set_localRotation(Quaternion::FromGlm(
                    glm::slerp(t.fromRotation.ToGlm(), t.toRotation.ToGlm(), e)));
            break;
        case TweenKind::LocalAxis:
            // Rebuilt from the starting rotation each time, so rounding errors do not add up over
            // the steps. The turn is multiplied on the right, which makes the axis a local one.
            tr->set_localRotation(t.fromRotation * Quaternion::AngleAxis(v[0], t.axisVector));
            break;
        case TweenKind::Color:
            SetColor(t, v);
            break;
        case TweenKind::Alpha:
            SetAlpha(t, v[0]);
            break;
        case TweenKind::Fill:
            if (t.fillTarget) t.fillTarget->SetFillAmount(v[0]);
            break;
    }
    return true;
}

}  // namespace

void Tweens::Init(int capacity) {
    Reset();
    // Slot indices must fit in 16 bits, and there is at least one slot even for a capacity of 0 or
    // less.
    capacity_ = std::clamp(capacity, 1, kMaxSlots);
    // Rebuilding the slots restarts their reuse counts, so ids from before this call can come up
    // again.
    slots_.clear();
    slots_.resize(static_cast<size_t>(capacity_));
    FreeAllSlots();
    grewLogged_ = false;
    initialised_ = true;
    Engine::AddSystem(Phase::Tweens, "tweens",
                      [](float dt) { Update(dt, Time::unscaledDeltaTime()); });
}

// Keeps the slots and their reuse counts, so ids handed out before the reset stay dead. The free
// list is rebuilt to restore its order.
void Tweens::Reset() {
    for (Slot& s : slots_)
        if (s.state.id) Free(s.state);
    active_.clear();
    FreeAllSlots();
}

void Tweens::FreeAllSlots() {
    free_.clear();
    for (int i = static_cast<int>(slots_.size()) - 1; i >= 0; --i)
        free_.push_back(static_cast<uint16_t>(i));  // slot 0 is taken first
}

TweenState* Tweens::Allocate() {
    if (!initialised_) Init(kDefaultCapacity);
    if (free_.empty()) {
        if (static_cast<int>(slots_.size()) >= kMaxSlots) {
            Debug::LogError("Tweens: " + std::to_string(kMaxSlots) +
                            " tweens are running; a new one is refused");
            return nullptr;
        }
        if (!grewLogged_) {
            Debug::Log("Tweens: more than " + std::to_string(capacity_) +
                       " tweens at once; the pool grows");
            grewLogged_ = true;
        }
        // The current size is the index the new slot will get, so it is pushed before the slot is
        // added. With the limit above, the largest index is 65535, which still fits.
        free_.push_back(static_cast<uint16_t>(slots_.size()));
        slots_.emplace_back();
    }
    uint16_t index = free_.back();
    free_.pop_back();
    Slot& slot = slots_[index];
    // Cycles through 1 to 32767: a new slot goes from 0 to 1, and 32767 wraps to 1. The count is
    // never 0 and leaves the sign bit clear, so ids are positive. Slot 5 on its second use gets 2
    // * 65536 + 5 = 131077.
    slot.reuse = static_cast<uint16_t>(slot.reuse % 0x7FFF + 1);
    slot.state.id = (static_cast<int>(slot.reuse) << 16) | index;
    active_.push_back(slot.state.id);
    ++live_;
    return &slot.state;
}

TweenState* Tweens::Find(int id) {
    // Free slots have id 0, so without this check a refused tween's id would match slot 0 whenever
    // that is free.
    if (id <= 0) return nullptr;
    size_t index = static_cast<size_t>(SlotOf(id));
    if (index >= slots_.size()) return nullptr;
    TweenState& t = slots_[index].state;
    // The id comparison rejects slots that were freed or reused. A tween waiting to be cancelled
    // is hidden too, so setters and queries treat it as ended.
    return t.id == id && !t.cancelRequested ? &t : nullptr;
}

// Must not be called from inside one of the tween's own callbacks, since it destroys them. The id
// stays in active_, because a loop over that list may be running; Update drops it later.
void Tweens::Free(TweenState& t) {
    // Read first, because resetting the state clears the id.
    size_t index = static_cast<size_t>(SlotOf(t.id));
    t = TweenState{};
    free_.push_back(static_cast<uint16_t>(index));
    --live_;
    anyFreed_ = true;
}

// Takes the callback out before the state is reset. By the time it runs, the tween's id no longer
// finds anything.
void Tweens::Finish(TweenState& t) {
    std::function<void()> done = std::move(t.onComplete);
    Free(t);  // before the callback, which may start a tween in this very slot
    if (done) done();
}

void Tweens::Advance(TweenState& t, float step) {
    if (!t.started) {
        t.delay -= step;
        // A completion request cuts the rest of the delay short.
        if (t.delay > kTimeEpsilon && !t.completeRequested) return;
        // Time beyond the delay goes into the animation: with 0.05 s of delay left and a step of
        // 0.1 s, it begins 0.05 s in. If completion cut the delay short, this is 0.
        step = std::max(0.0f, -t.delay);
        t.delay = 0;
        Begin(t);
        if (t.onStart) {
            t.busy = true;
            t.onStart();
            t.busy = false;
            // The start callback may have cancelled the tween or destroyed its target; then
            // nothing is written.
            if (t.cancelRequested || !Alive(t)) return Free(t);
        }
    }
    t.elapsed += step;
    bool atEnd = t.completeRequested || t.elapsed >= t.duration - kTimeEpsilon;
    if (!Apply(t, atEnd)) return Free(t);
    if (t.completeRequested && !atEnd) {  // asked for by its own value callback
        // The first Apply handed out an in-between value, so the end value still has to be
        // delivered. That second call can in turn cancel the tween.
        if (!Apply(t, true)) return Free(t);
        atEnd = true;
    }
    if (atEnd) Finish(t);
}

void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
    // The count is fixed up front so that tweens added by callbacks wait for the next pass. Access
    // is by index because adding to active_ may reallocate it.
    size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenState* t = Find(active_[i]);
        if (!t) continue;
        // Checked before Advance touches the raw pointers; a tween whose target is gone ends
        // without callbacks.
        if (!Alive(*t)) {
            Free(*t);
            continue;
        }
        Advance(*t, t->ignoreTimeScale ? unscaledDeltaTime : deltaTime);
    }
    if (!anyFreed_) return;
    // Removes the ended ids in one go and keeps the rest in start order.
    std::erase_if(active_, [](int id) { return !Find(id); });
    anyFreed_ = false;
}

void Tweens::Cancel(int id) {
    TweenState* t = Find(id);
    if (!t) return;
    if (t->busy)
        t->cancelRequested = true;
    else
        Free(*t);
}

void Tweens::Complete(int id) {
    TweenState* t = Find(id);
    if (!t) return;
    // Set before the busy check, so a call from the tween's own callback is honoured by the
    // Advance already running. Otherwise a zero step does it: the request ends any delay and
    // forces the end value.
    t->completeRequested = true;
    if (t->busy) return;
    if (!Alive(*t)) return Free(*t);
    Advance(*t, 0);
}

template <class Fn>
void Tweens::ForEachOn(const GameObject* target, Fn fn) {
    if (!target) return;
    // Taken before the loop, because a callback may destroy the target and leave the pointer
    // unusable.
    ObjectHandle handle = target->handle();
    // Tweens that the callbacks start meanwhile are left alone.
    size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenState* t = Find(active_[i]);
        if (t && t->object && t->objectHandle == handle) fn(t->id);
    }
}

void Tweens::Cancel(const GameObject* target) {
    ForEachOn(target, [](int id) { Cancel(id); });
}

// Also reaches tweens made on one component, since Make records that component's object.
void Tweens::Complete(const GameObject* target) {
    ForEachOn(target, [](int id) { Complete(id); });
}

bool Tweens::IsTweening(int id) {
    return Find(id) != nullptr;
}

// Tweens still waiting out their delay count as well.
bool Tweens::IsTweening(const GameObject* target) {
    bool found = false;
    ForEachOn(target, [&](int) { found = true; });
    return found;
}

}  // namespace platform
