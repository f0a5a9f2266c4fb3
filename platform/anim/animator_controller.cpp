/*
 * Turns the JSON text of an animator controller into an AnimatorController, or into a null pointer
 * and an error message. Load reads the file and hands its text to Parse, which checks the nesting
 * depth, parses the JSON, fills plain records through the field reader and lets ControllerReader
 * build the result from them. States are built before transitions and the default state, because
 * those name states and are stored as indices. A failed check reports through the shared
 * LoadContext, whose Place objects track the field being read, and leaves by the LoadError that
 * Parse catches.
 */
#include "platform/anim/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/file_reader.h"
#include "platform/core/json_depth.h"
#include "platform/scene/field_reader.h"
#include "platform/scene/load_context.h"
#include "platform/scene/resources.h"

namespace platform {

namespace {

// The file's form, read through the scene files' field reader so that a bad value is reported
// with its place ("field states[2].clip.curves[0].times[3]: ...").
struct CurveRecord {
    std::string path;
    CurveProperty property = CurveProperty::Position;
    CurveInterpolation interpolation = CurveInterpolation::Linear;
    std::vector<float> times;
    std::vector<Vector3> values;  // rotations as Euler angles in degrees
    template <class V>
    void Fields(V& v) {
        v("path", path);
        v("property", property);
        v("interpolation", interpolation);
        v("times", times);
        v("values", values);
    }
};

// Either a model file's clip ({"asset": "models/X", "clip": "Walk"}) or keyframes.
struct ClipRecord {
    std::string asset;
    std::string clip;
    float length = -1;  // keyframes: the last key's time when left out
    std::vector<CurveRecord> curves;
    template <class V>
    void Fields(V& v) {
        v("asset", asset);
        v("clip", clip);
        v("length", length);
        v("curves", curves);
    }
};

struct EventRecord {
    float time = 0;
    int value = 0;
    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("value", value);
    }
};

struct StateRecord {
    std::string name;
    ClipRecord clip;
    bool loop = false;
    float speed = 1;
    std::vector<EventRecord> events;
    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("clip", clip);
        v("loop", loop);
        v("speed", speed);
        v("events", events);
    }
};

struct TransitionRecord {
    std::string from;  // empty: any state
    std::string to;
    std::string trigger;
    // Negative means no exit time; 0 is a real value, so it cannot serve as the mark for a field
    // left out.
    float exitTime = -1;
    float duration = 0;
    template <class V>
    void Fields(V& v) {
        v("from", from);
        v("to", to);
        v("trigger", trigger);
        v("exitTime", exitTime);
        v("duration", duration);
    }
};

struct ControllerRecord {
    std::string defaultState;  // empty: the first state
    std::vector<StateRecord> states;
    std::vector<TransitionRecord> transitions;
    template <class V>
    void Fields(V& v) {
        v("defaultState", defaultState);
        v("states", states);
        v("transitions", transitions);
    }
};

using Kind = LoadContext::PartKind;

// A number that must be finite and at least min.
void CheckAtLeast(float value, float min, const char* what, const LoadContext& ctx) {
    // The finite test is needed beside the comparison, since positive infinity would pass `value
    // >= min`.
    if (std::isfinite(value) && value >= min) return;
    char least[32];
    std::snprintf(least, sizeof least, "%g", min);
    ctx.Error(std::string(what) + " must be a number of at least " + least);
}

}  // namespace

// Turns the file's records into the controller, checking what the field reader cannot.
class ControllerReader {
public:
    explicit ControllerReader(LoadContext& ctx) : ctx_(ctx) {}

    std::unique_ptr<AnimatorController> Build(const ControllerRecord& file) {
        auto c = std::make_unique<AnimatorController>();
        if (file.states.empty()) ctx_.Error("a controller needs at least one state");
        {
            // The braces end this place before the transitions are read; otherwise their errors
            // would be reported as lying inside "states".
            LoadContext::Place place(ctx_, Kind::Field, "states");
            for (size_t i = 0; i < file.states.size(); ++i) {
                LoadContext::Place index(ctx_, Kind::Index, std::to_string(i));
                // The controller is passed along half built: BuildState looks for a duplicate name
                // among the states already pushed and stores keyframe clips in it.
                c->states.push_back(BuildState(file.states[i], *c));
            }
        }
        {
            LoadContext::Place place(ctx_, Kind::Field, "transitions");
            for (size_t i = 0; i < file.transitions.size(); ++i) {
                LoadContext::Place index(ctx_, Kind::Index, std::to_string(i));
                c->transitions.push_back(BuildTransition(file.transitions[i], *c));
            }
        }
        // Moves the any-state transitions to the front and keeps file order within both groups: A
        // to B, any to C, A to D, any to E becomes any to C, any to E, A to B, A to D. Only
        // transitions move, so the state indices they hold stay valid.
        std::stable_partition(
            c->transitions.begin(), c->transitions.end(),
            [](const AnimatorTransition& t) { return t.from == AnimatorTransition::kAnyState; });
        if (!file.defaultState.empty()) {
            LoadContext::Place place(ctx_, Kind::Field, "defaultState");
            c->defaultState = StateIndex(*c, file.defaultState);
        }
        return c;
    }

private:
    AnimatorState BuildState(const StateRecord& s, AnimatorController& c) {
        if (s.name.empty()) ctx_.Error("a state needs a name");
        if (c.FindState(s.name) >= 0) ctx_.Error("two states are named \"" + s.name + "\"");
        AnimatorState state;
        state.name = s.name;
        state.loop = s.loop;
        {
            LoadContext::Place place(ctx_, Kind::Field, "speed");
            CheckAtLeast(s.speed, 0, "the speed", ctx_);
        }
        state.speed = s.speed;
        {
            LoadContext::Place place(ctx_, Kind::Field, "clip");
            // The clip has to be set before the events are read, as their times are checked
            // against its length. A non-empty asset name selects the model file; otherwise the
            // clip is built from the record's own keyframes.
            state.clip = s.clip.asset.empty() ? OwnClip(s.clip, s.name, c) : ModelClip(s.clip);
        }
        LoadContext::Place place(ctx_, Kind::Field, "events");
        for (size_t i = 0; i < s.events.size(); ++i) {
            LoadContext::Place index(ctx_, Kind::Index, std::to_string(i));
            const EventRecord& e = s.events[i];
            // Both ends are allowed: in a clip of 1.5 s, events at 0 and at 1.5 pass and one at
            // 1.6 is refused.
            if (!std::isfinite(e.time) || e.time < 0 || e.time > state.clip->length)
                ctx_.Error("the time must lie within the clip (0 to " +
                           std::to_string(state.clip->length) + " s)");
            state.events.push_back({e.time, e.value});
        }
        // Events may stand in any order in the file. Those at the same time keep their file order:
        // times 0.5, 0.2, 0.5 with values 1, 2, 3 end up as values 2, 1, 3.
        std::stable_sort(
            state.events.begin(), state.events.end(),
            [](const AnimatorEvent& a, const AnimatorEvent& b) { return a.time < b.time; });
        return state;
    }

    const AnimationClip* ModelClip(const ClipRecord& r) {
        if (r.clip.empty()) ctx_.Error("a clip from a model file needs its \"clip\" name");
        // A length of 0 counts as given and is refused here too; a negative one reads as left out.
        if (!r.curves.empty() || r.length >= 0)
            ctx_.Error("a clip from a model file takes no \"curves\" or \"length\"");
        std::string error;
        auto* set = Resources::Load<AnimationClipSet>(r.asset, &error);
        if (!set) ctx_.Error(error);
        const AnimationClip* clip = set->Find(r.clip);
        if (!clip) ctx_.Error("\"" + r.asset + "\" has no clip \"" + r.clip + "\"");
        // The clip still belongs to its AnimationClipSet. The state keeps a plain pointer, so the
        // set must outlive the controller.
        return clip;
    }

    const AnimationClip* OwnClip(const ClipRecord& r, const std::string& stateName,
                                 AnimatorController& c) {
        if (!r.clip.empty()) ctx_.Error("a clip name needs the model file's \"asset\"");
        auto clip = std::make_unique<AnimationClip>();
        clip->name = stateName;
        float lastKey = 0;
        {
            LoadContext::Place place(ctx_, Kind::Field, "curves");
            for (size_t i = 0; i < r.curves.size(); ++i) {
                LoadContext::Place index(ctx_, Kind::Index, std::to_string(i));
                clip->curves.push_back(BuildCurve(r.curves[i]));
                // BuildCurve has refused a curve without keys, so back() has an element to return.
                // Curves ending at 0.8 and 1.2 s give a last key of 1.2.
                lastKey = std::max(lastKey, clip->curves.back().times.back());
            }
        }
        clip->length = lastKey;
        if (r.length >= 0) {
            LoadContext::Place place(ctx_, Kind::Field, "length");
            // A given length may extend the clip past its last key but not cut keys off: with the
            // last key at 1.2, a length of 2 is taken and 1 is refused. Without curves the last
            // key counts as 0, so any finite length from 0 up will do.
            CheckAtLeast(r.length, lastKey, "the length", ctx_);
            clip->length = r.length;
        }
        // The controller owns the clip through a unique_ptr, so the returned address stays good
        // when later clips make the container grow.
        c.ownClips_.push_back(std::move(clip));
        return c.ownClips_.back().get();
    }

    NodeCurve BuildCurve(const CurveRecord& r) {
        NodeCurve curve;
        curve.path = r.path;
        curve.property = r.property;
        curve.interpolation = r.interpolation;
        if (r.times.empty()) ctx_.Error("a curve needs at least one key");
        // This must come before the loop below, which uses one index for both lists.
        if (r.values.size() != r.times.size())
            ctx_.Error("a curve needs one value per time (" + std::to_string(r.times.size()) +
                       " times, " + std::to_string(r.values.size()) + " values)");
        for (size_t k = 0; k < r.times.size(); ++k) {
            // A key may share its time with the one before it but not precede it: 0, 0.5, 0.5, 1
            // passes, while 0, 0.5, 0.4 fails at times[2]. The first key is held against 0, which
            // rules out negative times.
            float earliest = k == 0 ? 0 : r.times[k - 1];
            if (!std::isfinite(r.times[k]) || r.times[k] < earliest)
                ctx_.Error("times must be finite, from 0 up, in order (times[" + std::to_string(k) +
                           "])");
            if (!r.values[k].isFinite())
                ctx_.Error("values must be finite (values[" + std::to_string(k) + "])");
        }
        curve.times = r.times;
        // One of the two key lists is filled and the other stays empty, in line with
        // NodeCurve::KeyCount, which picks the list by property.
        if (r.property == CurveProperty::Rotation)
            for (Vector3 e : r.values) curve.rotations.push_back(Quaternion::Euler(e));
        else
            curve.vectors = r.values;
        return curve;
    }

    AnimatorTransition BuildTransition(const TransitionRecord& r, AnimatorController& c) {
        AnimatorTransition t;
        if (!r.from.empty()) {
            LoadContext::Place place(ctx_, Kind::Field, "from");
            t.from = StateIndex(c, r.from);
        }
        {
            LoadContext::Place place(ctx_, Kind::Field, "to");
            t.to = StateIndex(c, r.to);
        }
        if (!r.trigger.empty()) {
            // Triggers are not declared in the file; the first transition to name one adds it.
            // Transitions naming "jump", "hit", "jump" get the indices 0, 1, 0.
            t.trigger = c.FindTrigger(r.trigger);
            if (t.trigger < 0) {
                t.trigger = static_cast<int>(c.triggers.size());
                c.triggers.push_back(r.trigger);
            }
        }
        if (r.exitTime >= 0) {
            LoadContext::Place place(ctx_, Kind::Field, "exitTime");
            // Negative values were passed over as left out, so what this can still refuse is
            // infinity.
            CheckAtLeast(r.exitTime, 0, "the exit time", ctx_);
            t.exitTime = r.exitTime;
        }
        // Something has to start a transition, and having both a trigger and an exit time is
        // allowed. The next check is stricter for transitions from any state: an exit time alone
        // is not enough there.
        if (t.trigger < 0 && t.exitTime < 0)
            ctx_.Error("a transition needs a \"trigger\" or an \"exitTime\"");
        if (t.trigger < 0 && t.from == AnimatorTransition::kAnyState)
            ctx_.Error("a transition from any state needs a \"trigger\"");
        LoadContext::Place place(ctx_, Kind::Field, "duration");
        CheckAtLeast(r.duration, 0, "the duration", ctx_);
        t.duration = r.duration;
        return t;
    }

    int StateIndex(const AnimatorController& c, const std::string& stateName) {
        int index = c.FindState(stateName);
        // The message names just the state; the field it stands in comes from the Place that the
        // caller opened.
        if (index < 0) ctx_.Error("no state is named \"" + stateName + "\"");
        return index;
    }

    LoadContext& ctx_;
};

// Exact, case-sensitive comparison; -1 when nothing matches. BuildState uses that answer to detect
// duplicates and StateIndex to report an unknown name.
int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindTrigger(std::string_view triggerName) const {
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i] == triggerName) return static_cast<int>(i);
    return -1;
}

std::unique_ptr<AnimatorController> AnimatorController::Load(const std::string& file,
                                                             std::string& error) {
    std::string text;
    if (!FileReader::ReadText(file, text, error)) return nullptr;
    return Parse(text, file, error);
}

std::unique_ptr<AnimatorController> AnimatorController::Parse(const std::string& text,
                                                              const std::string& file,
                                                              std::string& error) {
    // Text nested too deeply is turned away before the parser sees it. The assignment also clears
    // any message left in `error` by an earlier call.
    if (error = JsonDepth::Check(text); !error.empty()) return nullptr;
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Syntax ("parse error at line 3, column 5: ...") or a number too large for a double.
        std::string what = e.what();
        if (size_t id = what.find("] "); id != std::string::npos) what.erase(0, id + 2);
        if (what.starts_with("parse error ")) what.erase(0, 12);
        error = "not valid JSON: " + what;
        return nullptr;
    }
    LoadContext ctx(file);
    try {
        ControllerRecord record;
        ReadValue(json, record, ctx);
        // If a check throws here, the unique_ptr inside Build releases the unfinished controller
        // along with the clips it owns.
        return ControllerReader(ctx).Build(record);
    } catch (const LoadError& e) {
        // The context was created with the file name, so its messages may start with it; the 2
        // added to the size below covers the colon and the space.
        error = e.what();
        // Resources names the file itself.
        if (error.starts_with(file + ": ")) error.erase(0, file.size() + 2);
        return nullptr;
    }
}

}  // namespace platform
