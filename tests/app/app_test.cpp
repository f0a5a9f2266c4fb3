#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game_app.h"
#include "app_fixture.h"

namespace {

struct OptionCase {
    std::vector<const char*> args;
    std::string error;  // empty: understood
};

TEST(OptionsTest, UnderstoodAndRefusedLines) {
    const OptionCase cases[] = {
        {{"--headless", "--seed", "7", "--frames", "10", "--events", "e.jsonl"}, ""},
        {{"--seconds", "2.5", "--data-dir", "d", "--stage", "s.json"}, ""},
        {{"--level", "4", "--script", "taps.jsonl"}, ""},
        {{"--level", "abc"}, "bad value for --level: 'abc'"},
        {{"--level", "0"}, "bad value for --level: '0'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-1"}, "bad value for --frames: '-1'"},
        {{"--seconds", "nan"}, "bad value for --seconds: 'nan'"},
        {{"--seed", "12x"}, "bad value for --seed: '12x'"},
        {{"--fly"}, "unknown option '--fly'"},
    };
    for (const OptionCase& c : cases) EXPECT_EQ(Parse(c.args).error, c.error) << c.args.front();
    app::Options o = Parse({"--headless", "--seed", "7", "--seconds", "2.5"}).options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
}

class RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FreshTestFolder("ss_app_test_");
        options.headless = true;
        options.dataDir = folder.string();
        options.eventsFile = (folder / "events.jsonl").string();
        options.seconds = 0.5;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string Events() {
        std::ifstream in(options.eventsFile);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void WriteStage(const std::string& text) {
        options.stageFile = (folder / "stage.json").string();
        std::ofstream(options.stageFile) << text;
    }
    std::filesystem::path folder;
    app::Options options;
};

TEST_F(RunTest, TheSplashSceneHandsOverToTheGameScene) {
    ASSERT_EQ(app::RunGame(options), 0);
    EXPECT_EQ(Events(),
              "{\"event\":\"scene_loaded\",\"scene\":\"Splash\",\"ok\":true,\"time\":0.0}\n"
              "{\"event\":\"scene_loaded\",\"scene\":\"Game3D\",\"ok\":true,\"time\":"
              "0.01666666753590107}\n");
    EXPECT_TRUE(std::filesystem::exists(folder / "prefs.sqlite"));
}

TEST_F(RunTest, AStageFileThatDoesNotLoadOrHoldsNoStageStopsTheRun) {
    WriteStage("{ \"objects\": [ { \"id\": 1, \"name\": ");
    EXPECT_EQ(app::RunGame(options), 2);
    EXPECT_FALSE(std::filesystem::exists(options.eventsFile));  // nothing started
    WriteStage(R"({ "objects": [ { "id": 1, "name": "Wall", "layer": "Obstacle",
                                   "components": [ { "type": "BoxCollider" } ] } ] })");
    EXPECT_EQ(app::RunGame(options), 2);
    WriteStage(R"({ "objects": [ { "id": 1, "name": "Test",
                                   "components": [ { "type": "SingleStageController" } ] } ] })");
    options.seconds = 1;
    EXPECT_EQ(app::RunGame(options), 0);
    EXPECT_NE(Events().find("\"level_loaded\",\"level\":1,\"template\":1"), std::string::npos);
}

}  // namespace
