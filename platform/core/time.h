/*
 * Holds the frame clock as static values read through getters. Apart from the time scale, the
 * fixed step length and the longest step, only the friend Engine can write them. Running times are
 * stored as doubles and narrowed to float on reading.
 */
#pragma once
#include <cstdint>

namespace platform {

// The frame clock. Game time scales with timeScale; unscaled time does not.
class Time {
public:
    static bool inEndOfFrame() { return inEndOfFrame_; }
    static float time() { return static_cast<float>(time_); }
    // Keeps precision in long runs: near 100000 seconds a float can only move in steps of about
    // 0.008.
    static double timeAsDouble() { return time_; }
    // Inside a fixed step this gives the fixed length, so the same movement code works in both
    // kinds of update.
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static double unscaledTimeAsDouble() { return unscaledTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    static float timeScale() { return timeScale_; }
    // Negative scales become 0, which stops game time rather than reversing it.
    static void set_timeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    static void set_fixedDeltaTime(float dt) { fixedDeltaTime_ = dt; }
    static uint64_t frameCount() { return frameCount_; }
    static float realtimeSinceStartup() { return static_cast<float>(unscaledTime_); }
    static uint64_t fixedStepCount() { return fixedStepCount_; }
    // Longest game step a slow frame may take; the rest of the lag is dropped.
    static inline float maximumDeltaTime = 1.0f / 3.0f;

private:
    friend class Engine;
    static inline double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
    // The default fixed step of 0.02 seconds makes fifty steps to a second.
    static inline float deltaTime_ = 0, unscaledDeltaTime_ = 0, fixedDeltaTime_ = 0.02f;
    static inline float timeScale_ = 1;
    static inline uint64_t frameCount_ = 0, fixedStepCount_ = 0;
    static inline bool inEndOfFrame_ = false;
    static inline bool inFixedStep_ = false;
};

}  // namespace platform
