#pragma once
#include "tests/support/stage_world_fixture.h"

// An open room (a floor, one wall at (0, -8) running along Y from -10 to -6, a level controller
// whose coin is the shipped one), the shipped stage object templates placed in it, and the
// run's event lines.
class StageObjectsTest : public StageWorldTest {
protected:
    StageObjectsTest() : StageWorldTest("Room", {SS_TEST_DATA_DIR, ShippedAssets()}) {}
};
