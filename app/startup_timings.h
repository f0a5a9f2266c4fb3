#pragma once

namespace app {

// The home screen takes touches: the stage is at home and its cover has gone.
bool HomeTakesInput();

// With --timings, says on stdout when the first frame reached the screen and when the home
// screen first took touches, each as the wall clock (seconds since the epoch), so that a caller
// who noted the clock before starting the process can tell how long the start took.
class StartupTimings {
public:
    explicit StartupTimings(bool on) : on_(on) {}
    // Called after every frame.
    void AfterFrame();

private:
    bool on_;
    bool framePrinted_ = false;
    bool homePrinted_ = false;
};

}  // namespace app
