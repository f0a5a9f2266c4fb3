#pragma once
#include <string>

#include "app/options.h"

namespace app {

// What a run shows and how its frames are paced: a window unless headless, the offscreen
// surface when a headless run takes a screenshot, nothing otherwise. In a window the frames
// follow the clock (vsync, 60 a second, unless uncapped) and stop, game time and sound with them, while the
// window is minimised, has lost the focus or the phone has put the game in the background;
// headless frames are a fixed 1/60 s.
class DisplayLoop {
public:
    DisplayLoop() = default;
    DisplayLoop(const DisplayLoop&) = delete;
    DisplayLoop& operator=(const DisplayLoop&) = delete;
    ~DisplayLoop() { Close(); }
    // Installs the render system and opens what the options ask for. False, after one line on
    // stderr saying why, when the run cannot go on (exit code 2).
    bool Open(const Options& options);
    // Drains the window's events and sets the next frame's time. False while paused: the
    // caller runs no frame this time round.
    bool BeginFrame(float& dt);
    // Seconds the last BeginFrame waited to hold the frame rate at 60 a second.
    double heldSeconds() const { return heldSeconds_; }
    // The screenshot was taken and nothing asked for more frames.
    bool finished() const { return finished_; }
    // 0, or 2 when the screenshot could not be written.
    int exitCode() const { return exitCode_; }
    // Closes the display and unhooks the render system; safe to repeat.
    void Close();

    static constexpr float kFixedFrameTime = 1.0f / 60.0f;

    // What the display's pause and low-memory news do to the run (installed by Open): a pause
    // holds the sound and flushes the saved settings to disk; low memory flushes them too.
    static void OnPauseChanged(bool paused);
    static void OnLowMemory();
    static void OnTerminating();

private:
    bool windowed_ = false;
    bool uncapped_ = false;
    double heldSeconds_ = 0;
    bool finished_ = false;
    int exitCode_ = 0;
    bool wasPaused_ = false;
    unsigned long long lastTick_ = 0;
};

}  // namespace app
