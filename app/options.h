#pragma once
#include <array>
#include <optional>
#include <string>

#include "game/bot/bot_skill.h"

namespace app {

// What the command line asks for.
struct Options {
    bool headless = false;
    std::string dataDir;
    std::string assetsDir;  // the game's assets, instead of those found beside the program
    std::optional<unsigned> seed;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::string eventsFile;
    std::string stageFile;
    std::optional<int> level;  // start at this level: the saved level is set to it
    std::string scriptFile;
    bool bot = false;  // the autoplay player
    game::BotSkill botSkill;  // how well it plays (--bot-skill also turns it on)
    // Settings of the local advertising, remote-configuration and store services, instead of
    // the shipped assets/settings/ads.json, remote_config.json and billing.json.
    std::string adsFile;
    std::string remoteConfigFile;
    std::string billingFile;
    // The drawing surface (and screenshot) size; the window is scaled to fit the desktop.
    int windowWidth = 720, windowHeight = 1280;
    // Pixels a notched phone's cutout and bars cover at the left, top, right and bottom.
    std::array<int, 4> safeInsets{};
    std::string screenshotFile;
    double screenshotAt = 0;  // game seconds
    bool debugDraw = false;
    bool timings = false;  // print when the first frame and the home screen came
    bool uncapped = false;  // a window's frames run as fast as they can: no vsync, no 60 fps hold
    std::string fpsReportFile;  // each frame's milliseconds and a summary
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the line was understood
};

ParseResult ParseOptions(int argc, const char* const* argv);
std::string Usage();

}  // namespace app
