/*
 * Runs a per-frame pass over the enabled animators, and each one takes a transition if one is due,
 * moves its state's time on, writes the pose and then fires the events it passed. Requests and the
 * pass alike go through Bound, which finds the nodes and enters the default state on first use.
 * Enter is where a state begins, whoever asks for it, and its count of entries tells FireEvents
 * that a handler changed the state. stale_ asks for the nodes to be found again.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace platform {

namespace {

// The enabled animators. A pass walks the ones there when it began; leavers leave a hole,
// filled in after the pass.
struct AnimatorList {
    // Plain pointers, not owned. An animator's index_ is its place here, so the two must change
    // together; null marks a hole.
    std::vector<Animator*> items;
    bool hasHoles = false;
    bool installed = false;
};

AnimatorList& List() {
    static AnimatorList list;
    return list;
}

// currentStateName returns a reference, so its answer for no state must outlive the call.
const std::string kNoState;

// A loop so short that a frame covers more passes than this keeps its phase, but counts (and
// fires the events of) only this many, so that no frame stalls and no count overflows.
constexpr int64_t kMaxPassesAFrame = 100;
// A float start can reach about 3e38, but converting anything beyond about 9.2e18 to int64_t is
// undefined.
constexpr double kMaxStartPass = 1e12;

}  // namespace

void Animator::OnEnable() {
    AnimatorList& list = List();
    if (!list.installed) {
        Engine::AddSystem(Phase::Animators, "animators", &Animator::UpdateAll);
        list.installed = true;
    }
    stale_ = true;  // the tree may have changed while the animator was off
    // Already listed; a second entry would step the animator twice a frame.
    if (index_ >= 0) return;
    index_ = static_cast<int>(list.items.size());
    list.items.push_back(this);
}

void Animator::OnDisable() {
    if (index_ < 0) return;
    AnimatorList& list = List();
    // Blanked, not erased: a pass may be under way, and erasing would shift the others away from
    // their index_.
    list.items[static_cast<size_t>(index_)] = nullptr;
    list.hasHoles = true;
    index_ = -1;
}

void Animator::OnDestroy() {
    // The list's plain pointer must not outlive the animator. After an earlier OnDisable this does
    // nothing.
    OnDisable();
}

void Animator::UpdateAll(float dt) {
    AnimatorList& list = List();
    // The count is fixed up front, so an animator enabled by an event handler waits for the next
    // pass. Indexing also survives the vector growing during a Step.
    for (size_t i = 0, n = list.items.size(); i < n; ++i)
        if (Animator* a = list.items[i]) a->Step(dt);
    if (!list.hasHoles) return;
    std::erase(list.items, nullptr);
    // Of {A, null, C}, C moves from place 2 to 1. With an old index_, OnDisable would blank the
    // wrong entry.
    for (size_t i = 0; i < list.items.size(); ++i) list.items[i]->index_ = static_cast<int>(i);
    list.hasHoles = false;
}

// ---- Requests from game code ----

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    CrossFade(stateName, 0, layer, normalizedTime);
}

void Animator::CrossFade(const std::string& stateName, float duration, int layer,
                         float normalizedTime) {
    int state = FindState(stateName, layer);
    if (state < 0) return;
    // An infinite fade would never end, so a duration that is not finite becomes a cut, as a
    // negative one does in Enter.
    Enter(state, normalizedTime, std::isfinite(duration) ? duration : 0);
}

void Animator::SetTrigger(const std::string& triggerName) {
    // FindTrigger binds first, which sizes triggers_ for a new controller, so the index fits the
    // flags.
    int trigger = FindTrigger(triggerName);
    if (trigger >= 0) triggers_[static_cast<size_t>(trigger)] = 1;
}

void Animator::ResetTrigger(const std::string& triggerName) {
    int trigger = FindTrigger(triggerName);
    if (trigger >= 0) triggers_[static_cast<size_t>(trigger)] = 0;
}

void Animator::Rebind() {
    stale_ = true;
    Bound();
}

// Does not bind: after the controller is swapped, this names the old one's state until a request
// or Step binds the new one.
const std::string& Animator::currentStateName() const {
    const AnimatorController* c = bound_.get();
    return c && state_ >= 0 ? c->states[static_cast<size_t>(state_)].name : kNoState;
}

float Animator::normalizedTime() const {
    float length = Length();
    // Two passes of a 1.5 s clip plus 0.75 s give 3.75 / 1.5 = 2.5. Without a length the state
    // counts as finished, so exit times up to 1 are met at once.
    return length > 0 ? (static_cast<float>(passes_) * length + time_) / length : 1;
}

int Animator::FindState(const std::string& stateName, int layer) {
    const AnimatorController* c = BoundForRequest();
    if (!c) return -1;
    if (layer != 0 && layer != -1) {
        ReportOnce("layer " + std::to_string(layer),
                   "no layer " + std::to_string(layer) + " (a controller has layer 0 only)");
        return -1;
    }
    int state = c->FindState(stateName);
    if (state < 0) ReportOnce("state " + stateName, "no state \"" + stateName + "\"");
    return state;
}

int Animator::FindTrigger(const std::string& triggerName) {
    const AnimatorController* c = BoundForRequest();
    if (!c) return -1;
    int trigger = c->FindTrigger(triggerName);
    if (trigger < 0) ReportOnce("trigger " + triggerName, "no trigger \"" + triggerName + "\"");
    return trigger;
}

const AnimatorController* Animator::BoundForRequest() {
    // Binding here lets a request come before the first Step: the default state is entered, then
    // the request acts on it.
    const AnimatorController* c = Bound();
    if (!c) ReportOnce("controller", "no controller to play");
    return c;
}

void Animator::ReportOnce(const std::string& key, const std::string& message) {
    if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
    reported_.push_back(key);
    const AnimatorController* c = controller.get();
    Debug::LogError("Animator on \"" + gameObject()->name + "\"" +
                    (c ? " (controller \"" + c->name + "\")" : std::string()) + ": " + message);
}

// ---- Binding the controller to the tree ----

// The controller, with its nodes found; a new controller starts in its default state.
const AnimatorController* Animator::Bound() {
    const AnimatorController* c = controller.get();
    if (!c) return nullptr;
    if (bound_.get() != c) {
        // Set first, because Bind and Enter read bound_. Flags and state index of the old
        // controller mean nothing in the new one.
        bound_ = controller;
        triggers_.assign(c->triggers.size(), 0);
        state_ = -1;
        fadeDuration_ = 0;
        Bind(true);
        // Needs at least one state, which ControllerReader::Build insists on.
        Enter(c->defaultState, 0, 0);
    } else if (stale_) {
        Bind(false);
    }
    return c;
}

// Reports what it leaves out only the first time: later a node may be gone on purpose.
void Animator::Bind(bool report) {
    const AnimatorController& c = *bound_;
    stale_ = false;
    fadeDuration_ = 0;  // the pose it started from belongs to the old channels
    // The curves of all states go into one array, each state owning the stretch its Range names.
    // Bindings point into the clips' curve vectors, so those must not change while bound.
    channels_.clear();
    bindings_.clear();
    stateBindings_.assign(c.states.size(), {});
    for (size_t s = 0; s < c.states.size(); ++s) {
        const AnimationClip* clip = c.states[s].clip.get();
        // Set before the clip test, so a state without a clip gets an empty range and writes
        // nothing.
        stateBindings_[s].first = bindings_.size();
        if (!clip) continue;
        for (const NodeCurve& curve : clip->curves) {
            // BuildCurve refuses such curves, but a model file's clip does not pass through it.
            if (curve.times.empty() || curve.KeyCount() != curve.times.size()) {
                if (report)
                    ReportOnce("keys " + clip->name + "/" + curve.path,
                               "clip \"" + clip->name + "\" has a curve of \"" + curve.path +
                                   "\" with " + std::to_string(curve.times.size()) + " times and " +
                                   std::to_string(curve.KeyCount()) + " keys; it is left out");
                continue;
            }
            Transform* node = curve.path.empty() ? transform() : transform()->Find(curve.path);
            if (!node) {
                if (report)
                    ReportOnce("node " + curve.path,
                               "no node \"" + curve.path + "\" below it; its curves are left out");
                continue;
            }
            auto same = [&](const Channel& ch) {
                return ch.node.get() == node && ch.property == curve.property;
            };
            auto found = std::find_if(channels_.begin(), channels_.end(), same);
            // When nothing was found this equals the old size, just where push_back puts the new
            // channel. An index also stays right when the vector reallocates.
            int channel = static_cast<int>(found - channels_.begin());
            if (found == channels_.end()) channels_.push_back({node, curve.property, {}, {}});
            bindings_.push_back({&curve, channel});
        }
        stateBindings_[s].count = bindings_.size() - stateBindings_[s].first;
    }
}

// ---- Playing ----

float Animator::Length() const {
    const AnimatorController* c = bound_.get();
    if (!c || state_ < 0) return 0;
    const AnimationClip* clip = c->states[static_cast<size_t>(state_)].clip.get();
    return clip ? clip->length : 0;
}

void Animator::Enter(int state, float normalizedTime, float fadeDuration) {
    const AnimatorState& s = bound_->states[static_cast<size_t>(state)];
    fadeDuration_ = fadeDuration > 0 ? fadeDuration : 0;
    fadeElapsed_ = 0;
    // Read from the transforms, not the old state's curves, so a fade that interrupts another
    // starts from the half-blended pose. A rotation channel's fromVector gets the scale, which
    // WritePose does not read.
    if (fadeDuration_ > 0)
        for (Channel& ch : channels_)
            if (Transform* t = ch.node.get()) {
                ch.fromRotation = t->localRotation();
                ch.fromVector =
                    ch.property == CurveProperty::Position ? t->localPosition() : t->localScale();
            }
    state_ = state;
    // Counts a restart of the same state too, which comparing state_ would miss.
    ++entries_;
    fresh_ = true;
    float length = Length();
    float start = std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.0f) : 0;
    if (s.loop && length > 0) {
        // On a 2 s loop, a start of 2.25 gives pass 2 and 0.25 * 2 = 0.5 s.
        double pass = std::floor(start);
        passes_ = static_cast<int64_t>(std::min(pass, kMaxStartPass));
        time_ = static_cast<float>(start - pass) * length;
    } else {
        passes_ = 0;
        time_ = std::min(start, 1.0f) * length;
    }
}

void Animator::Step(float dt) {
    const AnimatorController* c = Bound();
    if (!c || state_ < 0) return;
    // At 0 the frame still runs: transitions are taken, the pose is written and events at a fresh
    // start fire.
    float playback = std::isfinite(speed) && speed > 0 ? speed * dt : 0;
    // Comes before the reads below, since it may change the state, its time and fresh_. The new
    // state then gets this frame's whole time.
    TakeTransition(*c);
    const AnimatorState& s = c->states[static_cast<size_t>(state_)];
    int64_t fromPass = passes_;
    float fromTime = time_;
    bool fromIncluded = fresh_;
    float clipSeconds = playback * s.speed;
    Advance(std::isfinite(clipSeconds) ? clipSeconds : 0);
    // The fade leaves out the state's speed: with dt 0.1, speed 2 and state speed 0.5, the clip
    // moves 0.1 s and the fade 0.2 s.
    if (fadeDuration_ > 0) fadeElapsed_ += playback;
    WritePose();
    if (stale_) {  // a node was destroyed: one that replaced it under its name plays at once
        Bind(false);
        // Bind has ended any fade, so this write shows the state's own pose.
        WritePose();
    }
    FireEvents(fromPass, fromTime, fromIncluded);
}

// At most one transition a frame, measured against where the state stood after the last one.
void Animator::TakeTransition(const AnimatorController& c) {
    for (const AnimatorTransition& t : c.transitions) {
        if (t.from != AnimatorTransition::kAnyState && t.from != state_) continue;
        if (t.trigger >= 0 && !triggers_[static_cast<size_t>(t.trigger)]) continue;
        if (t.exitTime >= 0 && normalizedTime() < t.exitTime) continue;
        // Cleared only once every condition holds, so a trigger waiting for an exit time stays
        // set.
        if (t.trigger >= 0) triggers_[static_cast<size_t>(t.trigger)] = 0;
        Enter(t.to, 0, t.duration);
        return;
    }
}

void Animator::Advance(float clipSeconds) {
    // Cleared before the early return, or a state without a length would fire its events at 0
    // every frame.
    fresh_ = false;
    float length = Length();
    if (length <= 0) return;
    time_ += clipSeconds;
    if (!bound_->states[static_cast<size_t>(state_)].loop) {
        time_ = std::min(time_, length);
        return;
    }
    if (time_ < length) return;
    float wraps = std::floor(time_ / length);
    // Bounded as a float first, as a huge one does not convert to int64_t. On a 0.5 s loop, a time
    // of 1.3 s adds 2 passes and leaves 0.3 s.
    passes_ += std::min(static_cast<int64_t>(std::min(wraps, 1e9f)), kMaxPassesAFrame);
    time_ = std::fmod(time_, length);
}

void Animator::WritePose() {
    float weight = fadeDuration_ > 0 ? fadeElapsed_ / fadeDuration_ : 1;
    if (weight >= 1) fadeDuration_ = 0;
    const Range& r = stateBindings_[static_cast<size_t>(state_)];
    // Only the current state's properties are written; one that just the previous state moved
    // stays where it was left.
    for (size_t i = r.first; i < r.first + r.count; ++i) {
        const Binding& b = bindings_[i];
        Channel& ch = channels_[static_cast<size_t>(b.channel)];
        Transform* t = ch.node.get();
        if (!t) {
            stale_ = true;
            continue;
        }
        if (ch.property == CurveProperty::Rotation) {
            Quaternion q = b.curve->SampleRotation(time_);
            if (weight < 1) q = Quaternion::Slerp(ch.fromRotation, q, weight);
            if (t->localRotation() != q) t->set_localRotation(q);
            continue;
        }
        Vector3 v = b.curve->SampleVector(time_);
        if (weight < 1) v = Vector3::LerpUnclamped(ch.fromVector, v, weight);
        if (ch.property == CurveProperty::Position) {
            if (t->localPosition() != v) t->set_localPosition(v);
        } else if (t->localScale() != v) {
            t->set_localScale(v);
        }
    }
}

// Each event once per pass: the frame covers (from, to], or [from, to] when the state has
// just begun; a loop's later passes start at 0, included.
void Animator::FireEvents(int64_t fromPass, float fromTime, bool fromIncluded) {
    const AnimatorState& s = bound_->states[static_cast<size_t>(state_)];
    if (s.events.empty()) return;
    float length = Length();
    // Both are noted before any handler runs: self reads as null once the animator is destroyed,
    // and entries_ moves on when a state is entered, even by binding a new controller.
    Ref<Animator> self = this;
    uint32_t entry = entries_;
    for (int64_t pass = fromPass; pass <= passes_; ++pass) {
        // On a 1 s loop going from 0.9 to 0.2 in the next pass, this covers (0.9, 1] and then [0,
        // 0.2]. Landing exactly on the end wraps to 0, so events at 1 and at 0 both fire now and
        // not again next frame.
        bool first = pass == fromPass;
        float lo = first ? fromTime : 0;
        bool loIncluded = !first || fromIncluded;
        float hi = pass == passes_ ? time_ : length;
        for (const AnimatorEvent& e : s.events) {
            // Events are in time order, so no later one is due in this pass.
            if (e.time > hi) break;
            if (e.time < lo || (e.time == lo && !loIncluded)) continue;
            const auto& components = gameObject()->components();
            for (size_t i = 0; i < components.size(); ++i) {
                auto* b = dynamic_cast<Behaviour*>(components[i].get());
                if (!b || !b->enabled()) continue;
                b->OnEventState(e.value);
                // A handler may play another state, or destroy this animator.
                if (!self || entries_ != entry) return;
            }
        }
    }
}

}  // namespace platform
