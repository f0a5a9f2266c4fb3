#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/display_loop.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"

namespace {

// Needs a real window; machines without a display skip it. The test runner forces the
// offscreen video driver, which never sends focus or minimise events, so a machine with a
// display lets SDL pick its desktop driver.
class WindowPauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            GTEST_SKIP() << "no display here";
        unsetenv("SDL_VIDEODRIVER");
        options.windowWidth = 90;
        options.windowHeight = 160;
        ASSERT_TRUE(loop.Open(options));
    }
    void TearDown() override {
        loop.Close();
        platform::Engine::Reset();
    }
    // Sends a window event as the desktop would and lets the loop see it (SDL can hand out
    // an event pushed just after a drain only at the next one).
    bool After(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
        loop.BeginFrame(dt);
        return loop.BeginFrame(dt);
    }
    app::Options options;
    app::DisplayLoop loop;
    float dt = 0;
};

TEST_F(WindowPauseTest, LosingFocusOrMinimisingStopsFramesAndSoundUntilBack) {
    const std::pair<Uint8, Uint8> aways[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
        {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
    };
    EXPECT_TRUE(loop.BeginFrame(dt));
    for (auto [away, back] : aways) {
        EXPECT_FALSE(After(away)) << int(away);
        EXPECT_TRUE(platform::AudioSystem::paused());
        SDL_Delay(250);
        EXPECT_TRUE(After(back)) << int(back);
        EXPECT_FALSE(platform::AudioSystem::paused());
        EXPECT_LT(dt, 0.05f);  // the time away is not game time
    }
}

}  // namespace
