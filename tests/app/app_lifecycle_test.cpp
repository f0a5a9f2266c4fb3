#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/display_loop.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"
#include "platform/render/display.h"
#include "tests/support/test_folder.h"

namespace {

using platform::Display;

// The phone's life-cycle news as SDL hands it over, on the offscreen display (which needs no
// desktop): going to the background pauses and holds the sound with every saved setting in the
// database file; coming back resumes; low memory only flushes.
class AppLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FreshTestFolder("ss_lifecycle_");
        app::Options headless;
        headless.headless = true;
        ASSERT_TRUE(loop.Open(headless));  // installs the run's pause and low-memory handling
        platform::DisplayOptions offscreen;
        offscreen.offscreen = true;
        if (!Display::Open(offscreen)) GTEST_SKIP() << Display::error();
        platform::Prefs::Open(folder.string());
    }
    void TearDown() override {
        platform::Prefs::Close();
        loop.Close();
        platform::Engine::Reset();
        std::filesystem::remove_all(folder);
    }
    static void Send(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
        Display::PumpEvents();
    }
    // Bytes of saved settings still in the write-ahead log rather than the database file.
    std::uintmax_t Unflushed() const {
        std::error_code ec;
        std::uintmax_t size = std::filesystem::file_size(folder / "prefs.sqlite-wal", ec);
        return ec ? 0 : size;
    }
    std::filesystem::path folder;
    app::DisplayLoop loop;
};

TEST_F(AppLifecycleTest, TheBackgroundPausesMutesAndFlushesUntilTheForeground) {
    platform::Prefs::SetInt("Coins", 120);
    ASSERT_GT(Unflushed(), 0u);
    Send(SDL_APP_WILLENTERBACKGROUND);
    EXPECT_TRUE(Display::inBackground());
    EXPECT_TRUE(Display::paused());
    EXPECT_TRUE(platform::AudioSystem::paused());
    EXPECT_EQ(Unflushed(), 0u);

    Send(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_FALSE(Display::paused());
    EXPECT_FALSE(platform::AudioSystem::paused());
    EXPECT_EQ(platform::Prefs::GetInt("Coins"), 120);
}

TEST_F(AppLifecycleTest, TerminatingFlushesTheSavedSettingsAndEndsTheRun) {
    platform::Prefs::SetInt("Coins", 75);
    ASSERT_GT(Unflushed(), 0u);
    Send(SDL_APP_TERMINATING);
    EXPECT_EQ(Unflushed(), 0u);
    EXPECT_TRUE(platform::Engine::quitRequested());
}

TEST_F(AppLifecycleTest, LowMemoryFlushesTheSavedSettingsAndPlayGoesOn) {
    platform::Prefs::SetString("Name", "kept");
    ASSERT_GT(Unflushed(), 0u);
    Send(SDL_APP_LOWMEMORY);
    EXPECT_EQ(Unflushed(), 0u);
    EXPECT_FALSE(Display::paused());
    EXPECT_FALSE(platform::AudioSystem::paused());
}

}  // namespace
