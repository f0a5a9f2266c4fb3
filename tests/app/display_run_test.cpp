/*
 * Checks the display options and headless runs that save a picture. Pictures are loaded back to
 * compare their size and a pixel, and a drawn run is compared with an undrawn one by their event
 * files. Failures to write a picture or open a window must end the run with code 2.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/game_app.h"
#include "app_fixture.h"
#include "platform/render/graphics.h"
#include "platform/render/texture2d.h"
#include "tests/support/event_lines.h"

namespace {

TEST(DisplayOptionsTest, WindowScreenshotAndDebugViewLines) {
    // Width and height must both be given, above zero and within a limit that 9000 exceeds. A time
    // for the picture is refused when there is no picture to take.
    const std::pair<std::vector<const char*>, std::string> cases[] = {
        {{"--window", "360x640", "--screenshot", "s.png", "--at", "1.5", "--debug-draw"}, ""},
        {{"--window", "0x640"}, "bad value for --window: '0x640'"},
        {{"--window", "360"}, "bad value for --window: '360'"},
        {{"--window", "360x640x2"}, "bad value for --window: '360x640x2'"},
        {{"--window", "9000x640"}, "bad value for --window: '9000x640'"},
        {{"--screenshot", "s.png", "--at", "-1"}, "bad value for --at: '-1'"},
        {{"--at", "2"}, "--at goes with --screenshot FILE"},
    };
    // The second argument labels a failure, so a row needs at least two.
    for (const auto& [args, error] : cases) EXPECT_EQ(Parse(args).error, error) << args[1];
    app::Options o =
        Parse({"--window", "360x640", "--screenshot", "s.png", "--at", "1.5", "--debug-draw"})
            .options;
    EXPECT_EQ(o.windowWidth, 360);
    EXPECT_EQ(o.windowHeight, 640);
    EXPECT_EQ(o.screenshotFile, "s.png");
    EXPECT_DOUBLE_EQ(o.screenshotAt, 1.5);
    EXPECT_TRUE(o.debugDraw);
    // With no arguments the surface is 720 by 1280, the size the screenshot test below expects.
    EXPECT_EQ(Parse({}).options.windowWidth, 720);
    EXPECT_EQ(Parse({}).options.windowHeight, 1280);
}

class ScreenshotRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FreshTestFolder("ss_shot_test_");
        options.headless = true;
        // Saved data has a subfolder of its own, so a test can wipe it and keep the pictures and
        // event files beside it.
        options.dataDir = (folder / "data").string();
        options.screenshotFile = (folder / "shot.png").string();
        options.screenshotAt = 1.6;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    app::Options options;
};

TEST_F(ScreenshotRunTest, HeadlessRunWritesTheGameSceneAtItsTimeAndStops) {
    ASSERT_EQ(app::RunGame(options), 0);  // no frame or time limit: the picture ends the run
    auto png = platform::Texture2D::Load(options.screenshotFile);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 720);
    EXPECT_EQ(png->height(), 1280);
    // By then the cover has faded from the home screen: the stage's floor shows under the touch
    // surface's tint, brighter than the cover or the clear colour.
    platform::Color floor = png->GetPixel(360, 560);
    EXPECT_GT(floor.r + floor.g + floor.b, 1.0f);

    // The same options at an eighth of the size: the picture must follow the window size even
    // though no window opens.
    options.windowWidth = 90;
    options.windowHeight = 160;
    ASSERT_EQ(app::RunGame(options), 0);
    png = platform::Texture2D::Load(options.screenshotFile);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 90);
    EXPECT_EQ(png->height(), 160);
}

// The same seed and player give the same game whether or not it is drawn, on any surface.
TEST_F(ScreenshotRunTest, DrawingEveryFrameLeavesTheGameAsAnUndrawnRunPlaysIt) {
    options.seed = 1;
    options.level = 1;
    options.bot = true;
    options.seconds = 5;  // the bot's kill and the coins it drops
    options.windowWidth = 180;
    options.windowHeight = 320;
    std::string shot = options.screenshotFile;
    // No picture and no drawing in the first run, which sets the events to match.
    options.screenshotFile.clear();
    options.eventsFile = (folder / "undrawn.jsonl").string();
    ASSERT_EQ(app::RunGame(options), 0);
    options.screenshotFile = shot;
    // The run has to go on past this picture to its 5 s limit; stopping here would lose the later
    // events.
    options.screenshotAt = 0.5;
    options.eventsFile = (folder / "drawn.jsonl").string();
    // Both runs must start without saved data, or the second would begin with what the first one
    // saved.
    std::filesystem::remove_all(options.dataDir);
    // The callback passed to the run does the drawing.
    ASSERT_EQ(app::RunGame(options, [] { platform::Graphics::Render(); }), 0);
    auto undrawn = ReadLines(folder / "undrawn.jsonl");
    EXPECT_EQ(ReadLines(folder / "drawn.jsonl"), undrawn);
    // Guards the comparison above, which two event files without any play in them would also pass.
    EXPECT_FALSE(EventsNamed(undrawn, "kill").empty());
}

TEST_F(ScreenshotRunTest, FailuresToShowOrWriteEndTheRunWithCodeTwo) {
    options.screenshotFile = (folder / "no-such-folder" / "shot.png").string();
    // Due at the very start, so the failed write shows without playing first.
    options.screenshotAt = 0;
    EXPECT_EQ(app::RunGame(options), 2);
    // Comes after the first half because that part needs no display and is checked on any machine.
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "a display is here, so a window would open";
    options.headless = false;
    options.screenshotFile.clear();
    // Keeps the run to a single frame should a window open after all.
    options.frames = 1;
    EXPECT_EQ(app::RunGame(options), 2);
}

}  // namespace
