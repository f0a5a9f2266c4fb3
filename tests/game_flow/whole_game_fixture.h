#pragma once
#include <filesystem>
#include <fstream>

#include "app/options.h"
#include "flow_fixture.h"

// The whole program, headless, as the command line runs it, on the two-crewmate stage with its
// data, events, script and stage in a fresh folder. The script's tap lands on the touch surface
// once the home screen is up (by 1.4 s).
class WholeGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FreshFlowFolder();
        options.headless = true;
        options.seed = 11;
        options.dataDir = (folder / "data").string();
        options.eventsFile = (folder / "events.jsonl").string();
        options.scriptFile = (folder / "script.jsonl").string();
        options.stageFile = (folder / "stage.json").string();
        std::ofstream(options.stageFile) << kTwoCrewStage;
        std::ofstream(options.scriptFile) << "{\"at\": 2, \"tap\": [360, 300]}\n";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    app::Options options;
};
