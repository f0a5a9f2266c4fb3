#pragma once
#include <deque>
#include <vector>

#include "platform/tween/tween_state.h"

namespace platform {

class GameObject;

// The pool that runs every tween once per frame, in the engine's tween phase. Ids carry the
// slot in their low 16 bits and the slot's reuse count (1 to 32767) above it, so an id kept
// after its tween ended never reaches a later tween in the same slot.
class Tweens {
public:
    // Sets aside room for this many tweens at once and hooks the pool into the frame. More
    // tweens than that still run: the pool grows, saying so once in the log, up to kMaxSlots;
    // past that a new tween is refused with an error and its descriptor does nothing.
    // Init starts the pool afresh: call it once, at start, before any tween.
    static void Init(int capacity);
    // Drops every tween without running its callbacks (tests and shutdown).
    static void Reset();
    // Advances game-time tweens by deltaTime and unscaled ones by unscaledDeltaTime. Tweens
    // started during the pass, by callbacks, first advance in the next one.
    static void Update(float deltaTime, float unscaledDeltaTime);

    // Cancelled tweens stop where they are and run no further callback.
    static void Cancel(int id);
    static void Cancel(const GameObject* target);
    // Completed tweens jump to their end value, then run their completion callback.
    static void Complete(int id);
    static void Complete(const GameObject* target);
    static bool IsTweening(int id);
    static bool IsTweening(const GameObject* target);

    static int runningCount() { return live_; }
    static int capacity() { return capacity_; }

    static constexpr int kMaxSlots = 1 << 16;
    static constexpr int SlotOf(int id) { return id & 0xFFFF; }
    static constexpr int ReuseCountOf(int id) { return id >> 16; }

private:
    friend class Tween;
    // A fresh slot with its id set, or null past kMaxSlots.
    static TweenState* Allocate();
    // The live tween with this id, or null.
    static TweenState* Find(int id);
    static void Free(TweenState& t);
    static void FreeAllSlots();
    static void Advance(TweenState& t, float step);
    static void Finish(TweenState& t);
    template <class Fn>
    static void ForEachOn(const GameObject* target, Fn fn);

    struct Slot {
        TweenState state;
        uint16_t reuse = 0;
    };
    // A deque keeps every state in place while callbacks add tweens and the pool grows.
    static inline std::deque<Slot> slots_;
    static inline std::vector<uint16_t> free_;
    static inline std::vector<int> active_;  // ids in start order; ended ones are skipped
    static inline int live_ = 0;
    static inline bool anyFreed_ = false;  // active_ holds ended ids to drop
    static inline int capacity_ = 0;
    static inline bool initialised_ = false;
    static inline bool grewLogged_ = false;
};

}  // namespace platform
