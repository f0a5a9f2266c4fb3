// The shipped stages played through the whole program headless with scripted taps: on each,
// a careful order of kills wins, and a kill that another crewmate sees or hears loses.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_app.h"

namespace {

struct Play {
    const char* name;
    int level;
    const char* script;  // after the tap that starts play at 1.6 s
    bool completed;
};

const Play kPlays[] = {
    {"Level1Careful", 1,
     R"({"at": 2.0, "tap_world": [-2.5, 3]}
        {"at": 3.0, "tap_world": [3.5, 0.5]})",
     true},
    {"Level1WorkerFirst", 1, R"({"at": 2.0, "tap_world": [3.5, 0.5]})", false},
    {"Level2Careful", 2,
     R"({"at": 2.0, "tap_world": [-3.5, 3.6]}
        {"at": 2.7, "tap_world": [4.5, -1]}
        {"at": 6.5, "tap_world": [-4.5, -4]})",
     true},
    {"Level2Late", 2,
     R"({"at": 2.0, "tap_world": [-3.5, 3.6]}
        {"at": 4.0, "tap_world": [4.5, -1]}
        {"at": 8.0, "tap_world": [-4.5, -4]})",
     false},
    {"Level3Careful", 3,
     R"({"at": 5.6, "tap_world": [-1, 5.2]}
        {"at": 7.0, "tap_world": [5, -1.5]}
        {"at": 10.0, "tap_world": [0, 0.3]}
        {"at": 13.5, "tap_world": [4.5, -8.5]})",
     true},
    {"Level3Hasty", 3, R"({"at": 2.0, "tap_world": [0, 5.2]})", false},
};

class CrewLevelsTest : public ::testing::TestWithParam<Play> {};

TEST_P(CrewLevelsTest, EndsAsPlayed) {
    const Play& play = GetParam();
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("ss_crew_levels_" + std::to_string(getpid()) + play.name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    app::Options options;
    options.headless = true;
    options.seed = 3;
    options.level = play.level;
    options.seconds = 20;
    options.dataDir = (folder / "data").string();
    options.eventsFile = (folder / "events.jsonl").string();
    options.scriptFile = (folder / "script.jsonl").string();
    std::ofstream(options.scriptFile) << "{\"at\": 1.6, \"tap\": [360, 640]}\n"
                                      << play.script << "\n";
    ASSERT_EQ(app::RunGame(options), 0);
    std::ifstream in(options.eventsFile);
    std::string ended;
    for (std::string line; std::getline(in, line);)
        if (line.find("{\"event\":\"level_ended\"") == 0) ended = line;
    const std::string expected = play.completed ? "\"completed\":true" : "\"completed\":false";
    EXPECT_NE(ended.find(expected), std::string::npos) << "ended: " << ended;
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(ShippedStages, CrewLevelsTest, ::testing::ValuesIn(kPlays),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
