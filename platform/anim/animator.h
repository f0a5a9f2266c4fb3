#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace platform {

// Plays an animator controller on the nodes below its object, in the engine's animator phase
// (after Update and the tweens, before LateUpdate), headless too. Events call OnEventState on
// the enabled behaviours of its own object, after the frame's pose is written.
//
// The nodes that the clips name are found once: when the controller is first played, when the
// animator is enabled, and on Rebind(). A node destroyed meanwhile is dropped by the next frame.
// A controller has one layer. Unknown states, triggers and layers are logged once per animator
// and name and change nothing.
class Animator : public Behaviour {
public:
    Ref<AnimatorController> controller;
    float speed = 1;  // playback speed of every state; 0 (or less) holds the pose

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("controller", controller);
        v("speed", speed);
    }

    // Starts the state at once, at a normalised time (0 its start, 1 its end; a looping state
    // may go past 1). layer: 0, or -1 for the layer that holds the state.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0);
    // Starts the state and blends from the pose shown now to it over duration seconds of
    // animator time; the blend ends exactly on the state's own pose.
    void CrossFade(const std::string& stateName, float duration, int layer = -1,
                   float normalizedTime = 0);
    // A trigger stays set until a transition takes it or it is reset.
    void SetTrigger(const std::string& triggerName);
    void ResetTrigger(const std::string& triggerName);
    // Finds the animated nodes again after the tree below was renamed, moved or added to.
    void Rebind();

    // The state playing (empty without a controller), its time since it began (1 = one pass)
    // and whether a cross-fade is under way.
    const std::string& currentStateName() const;
    float normalizedTime() const;
    bool IsInTransition() const { return fadeDuration_ > 0; }

    // Moves every enabled animator on by dt seconds of game time (the animator phase).
    static void UpdateAll(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // One animated property of one node, shared by every state that drives it.
    struct Channel {
        Ref<Transform> node;
        CurveProperty property;
        Vector3 fromVector;  // the pose a cross-fade starts from
        Quaternion fromRotation;
    };
    struct Binding {
        const NodeCurve* curve;
        int channel;
    };
    struct Range {
        size_t first = 0, count = 0;
    };

    const AnimatorController* Bound();
    const AnimatorController* BoundForRequest();  // says so when there is none
    void Bind(bool report);
    int FindState(const std::string& stateName, int layer);
    int FindTrigger(const std::string& triggerName);
    void Enter(int state, float normalizedTime, float fadeDuration);
    void Step(float dt);
    void TakeTransition(const AnimatorController& c);
    void Advance(float clipSeconds);
    void WritePose();
    void FireEvents(int64_t fromPass, float fromTime, bool fromIncluded);
    float Length() const;
    void ReportOnce(const std::string& key, const std::string& message);

    Ref<AnimatorController> bound_;  // what the channels below were found for
    bool stale_ = true;
    std::vector<Channel> channels_;
    std::vector<Binding> bindings_;  // grouped by state
    std::vector<Range> stateBindings_;
    std::vector<char> triggers_;
    int state_ = -1;
    float time_ = 0;      // seconds into the current pass
    int64_t passes_ = 0;  // passes finished since the state began (looping states)
    bool fresh_ = true;   // the state's start has not been played yet, so events there are due
    float fadeDuration_ = 0;
    float fadeElapsed_ = 0;
    uint32_t entries_ = 0;  // counts state changes: an event handler may change the state
    std::vector<std::string> reported_;
    int index_ = -1;  // place in the list of enabled animators
};

}  // namespace platform
