#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/core/object.h"

namespace platform {

// A call of OnEventState(value) when the clip passes `time` (seconds into the clip).
struct AnimatorEvent {
    float time = 0;
    int value = 0;
};

struct AnimatorState {
    std::string name;
    Ref<const AnimationClip> clip;  // the controller's own, or one of a model file's clip set
    bool loop = false;
    float speed = 1;                    // times the animator's speed
    std::vector<AnimatorEvent> events;  // in time order
};

// A change of state, taken when its trigger is set (if it names one) and the state has played
// to its exit time (if it has one). Any-state transitions come first, then in file order.
struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    int trigger = -1;     // index into triggers; -1: none
    float exitTime = -1;  // normalised time since the state began (2 = two loops); <0: none
    float duration = 0;   // cross-fade seconds
};

// The state machine an Animator plays: an asset, "Characters/Imposter" →
// Characters/Imposter.controller.json. Names are looked up only when game code asks for a
// state or a trigger, never while playing.
class AnimatorController : public Object {
public:
    std::vector<AnimatorState> states;
    std::vector<std::string> triggers;  // every trigger a transition names
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int FindState(std::string_view stateName) const;
    int FindTrigger(std::string_view triggerName) const;

    // Reads a controller file. Clips named by model file come through Resources. On failure
    // returns nullptr and says what and where in error (the file itself is not named).
    static std::unique_ptr<AnimatorController> Load(const std::string& file, std::string& error);
    // The same from a file's text; file names it in messages.
    static std::unique_ptr<AnimatorController> Parse(const std::string& text,
                                                     const std::string& file, std::string& error);

private:
    std::vector<std::unique_ptr<AnimationClip>> ownClips_;  // keyframes written in the file
    friend class ControllerReader;
};

}  // namespace platform
