#pragma once
#include <string>
#include <vector>

#include "game/flow/global_controller.h"
#include "tests/support/stage_world_fixture.h"

// An open room (a floor, one wall at (0, -8) running along Y from -10 to -6, a level controller
// whose coin is the shipped one, a sound controller with its sources), the shipped stage object
// templates placed in it, and the run's event lines.
class StageObjectsTest : public StageWorldTest {
protected:
    StageObjectsTest() : StageWorldTest("Room", {SS_TEST_DATA_DIR, ShippedAssets()}) {}
    void SetUp() override {
        game::GlobalController::IsSoundOn = true;
        StageWorldTest::SetUp();
    }
    void TearDown() override {
        StageWorldTest::TearDown();
        game::GlobalController::IsSoundOn = false;
    }

    // The clips played so far, in order.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> clips;
        for (const std::string& line : EventLines("sound")) {
            const size_t at = line.find("\"clip\":\"") + 8;
            clips.push_back(line.substr(at, line.find('"', at) - at));
        }
        return clips;
    }
};
