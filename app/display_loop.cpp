#include "app/display_loop.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>

#include "app/debug_view.h"
#include "platform/audio/audio_system.h"
#include "platform/core/debug.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/debug_draw.h"
#include "platform/render/display.h"
#include "platform/render/graphics.h"
#include "platform/render/screen.h"

namespace app {

namespace {
constexpr const char* kListener = "app";
// A stall (a debugger, a slow load) must not throw the game a huge step.
constexpr float kLongestFrame = 0.1f;
}  // namespace

void DisplayLoop::OnPauseChanged(bool paused) {
    platform::AudioSystem::SetPaused(paused);
    // A phone may end a process in the background without a word: what was saved must be in
    // the database file itself by then.
    if (paused) platform::Prefs::Save();
}

void DisplayLoop::OnLowMemory() {
    platform::Prefs::Save();
    platform::Debug::Log("Low memory: saved settings flushed to disk");
}

// The phone may give no time after this: what was earned goes to the database file first.
void DisplayLoop::OnTerminating() {
    platform::Prefs::Save();
    platform::Debug::Log("Terminating: saved settings flushed to disk");
}

bool DisplayLoop::Open(const Options& o) {
    windowed_ = !o.headless;
    uncapped_ = o.uncapped;
    platform::Display::onPauseChanged = OnPauseChanged;
    platform::Display::onLowMemory = OnLowMemory;
    platform::Display::onTerminating = OnTerminating;
    bool drawing = windowed_ || !o.screenshotFile.empty();
    platform::Graphics::Install(windowed_);
    platform::DebugDraw::enabled = o.debugDraw;
    InstallDebugView();
    if (!drawing) {
        // The surface a screenshot of the same run would have: the UI's layout, the camera's
        // view and every touch in pixels depend on it, so drawing must not change the game.
        platform::Screen::SetResolution(o.windowWidth, o.windowHeight, false);
    } else {
        platform::DisplayOptions d;
        d.width = o.windowWidth;
        d.height = o.windowHeight;
        d.offscreen = !windowed_;
        d.vsync = !o.uncapped;
        std::string why = windowed_ ? platform::Display::ProbeWindowed() : std::string();
        if (why.empty() && !platform::Display::Open(d)) why = platform::Display::error();
        if (!why.empty()) {
            if (windowed_)
                std::cerr << "silent-station: no display to open a window on (" << why
                          << "); run with --headless, with --frames N or --seconds S, and "
                             "--screenshot FILE --at SECONDS for a picture\n";
            else
                std::cerr << "silent-station: cannot render the screenshot offscreen (" << why
                          << ")\n";
            Close();
            return false;
        }
    }
    if (windowed_) {
        platform::Display::AddEventListener(kListener, [](const SDL_Event& e) {
            platform::Input::FeedSdlEvent(platform::Display::ToSurface(e));
            platform::DebugDraw::HandleEvent(e);
        });
    }
    if (!o.screenshotFile.empty()) {
        bool stopAfter = !o.frames && !o.seconds;
        platform::Graphics::CaptureAt(
            o.screenshotFile, o.screenshotAt, [this, o, stopAfter](bool ok) {
                if (!ok) {
                    std::cerr << "silent-station: could not write the screenshot "
                              << o.screenshotFile << "\n";
                    exitCode_ = 2;
                }
                if (stopAfter || !ok) finished_ = true;
            });
    }
    lastTick_ = SDL_GetPerformanceCounter();
    return true;
}

bool DisplayLoop::BeginFrame(float& dt) {
    dt = kFixedFrameTime;
    heldSeconds_ = 0;
    if (!windowed_) return true;
    platform::Display::PumpEvents();
    if (platform::Display::paused()) {
        wasPaused_ = true;
        SDL_WaitEventTimeout(nullptr, 100);  // sleep until something happens
        return false;
    }
    unsigned long long now = SDL_GetPerformanceCounter();
    if (wasPaused_) {
        wasPaused_ = false;
        lastTick_ = now - SDL_GetPerformanceFrequency() / 60;  // the pause is not game time
    }
    auto seconds = [](unsigned long long ticks) {
        return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
    };
    double elapsed = seconds(now - lastTick_);
    // Without vsync, hold the frame to 60 a second.
    if (!uncapped_ && elapsed < kFixedFrameTime - 0.001) {
        unsigned long long before = SDL_GetPerformanceCounter();
        SDL_Delay(static_cast<Uint32>((kFixedFrameTime - elapsed) * 1000.0));
        now = SDL_GetPerformanceCounter();
        heldSeconds_ = seconds(now - before);
        elapsed = seconds(now - lastTick_);
    }
    lastTick_ = now;
    dt = std::min(static_cast<float>(elapsed), kLongestFrame);
    return true;
}

void DisplayLoop::Close() {
    platform::Display::RemoveEventListener(kListener);
    platform::Display::onPauseChanged = nullptr;
    platform::Display::onLowMemory = nullptr;
    platform::Display::onTerminating = nullptr;
    RemoveDebugView();
    platform::Graphics::Uninstall();
    platform::Display::Close();
    platform::AudioSystem::SetPaused(false);
}

}  // namespace app
