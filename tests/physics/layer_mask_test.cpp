/*
 * Checks how layer names, layer numbers and bit masks translate into each other, and how the
 * settings file that defines the names and the ignored layer pairs is loaded. The settings are
 * shared by the whole process: the first test reads whatever is in force, while the SettingsFile
 * tests replace it and load the default file again in TearDown for the tests that follow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/debug.h"
#include "platform/core/layers.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"

using namespace platform;

TEST(LayerMaskTest, MaskFromNamesSkipsNamesNoLayerBears) {
    int ground = LayerMask::NameToLayer("Ground");
    int obstacle = LayerMask::NameToLayer("Obstacle");
    ASSERT_GE(ground, 0);
    ASSERT_GE(obstacle, 0);
    // Each known name adds the bit 1 << layer; an unknown one adds nothing.
    EXPECT_EQ(LayerMask::GetMask("Ground", "Obstacle"), (1 << ground) | (1 << obstacle));
    EXPECT_EQ(LayerMask::GetMask("Ground", "Nothing"), 1 << ground);
    EXPECT_EQ(LayerMask::GetMask("Nothing"), 0);
    EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{"", "Obstacle"}), 1 << obstacle);
    EXPECT_EQ(LayerMask::LayerToName(obstacle), "Obstacle");
    EXPECT_EQ(LayerMask::NameToLayer("Nothing"), -1);
    EXPECT_TRUE(LayerMask(LayerMask::GetMask("Ground")).Contains(ground));
    // Every bit is set, yet 32 lies past the last layer, 31, and must be refused.
    EXPECT_FALSE(LayerMask(-1).Contains(32));
}

class SettingsFile : public ::testing::Test {
protected:
    std::vector<std::string> errors;
    void SetUp() override {
        Debug::SetQuiet(true);
        // The listener captures this, so TearDown has to remove it before the fixture is
        // destroyed.
        Debug::SetListener([this](bool isError, const std::string& line) {
            if (isError) errors.push_back(line);
        });
    }
    void TearDown() override {
        Debug::SetListener(nullptr);
        Debug::SetQuiet(false);
        Physics::LoadSettings(Physics::DefaultSettingsPath());
    }
    static std::string Data(const std::string& name) {
        return std::string(SS_TEST_DATA_DIR) + "/" + name;
    }
};

TEST_F(SettingsFile, ShippedFileNamesTheGameLayersAndItsMatrix) {
    EXPECT_TRUE(Physics::LoadSettings(Physics::DefaultSettingsPath()));
    EXPECT_TRUE(errors.empty());
    for (const char* name : {"Default", "Ground", "Obstacle", "DisabledGround", "PathPoint"})
        EXPECT_GE(LayerMask::NameToLayer(name), 0) << name;
    int bullet = LayerMask::NameToLayer("Bullet");
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(bullet, bullet));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(bullet, LayerMask::NameToLayer("Ground")));
}

TEST_F(SettingsFile, MissingOrDamagedFileIsReportedAndLeavesDefaults) {
    for (const char* name : {"absent.json", "not_json.json"}) {
        // Emptied on each round so that the count of one belongs to this file alone.
        errors.clear();
        EXPECT_FALSE(Physics::LoadSettings(Data(name)));
        ASSERT_EQ(errors.size(), 1u) << name;
        EXPECT_NE(errors[0].find(name), std::string::npos) << errors[0];
        // A failed load does not keep the earlier names: Ground is gone, and Default is still
        // layer 0.
        EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1);
        EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    }
}

TEST_F(SettingsFile, BadEntriesAreNamedAndSkipped) {
    // Bad entries do not fail the load; they are reported in file order and the good ones still
    // apply.
    EXPECT_TRUE(Physics::LoadSettings(Data("bad_entries.json")));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("layers[1]"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("layers[2]"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("ignoreCollisions[0]"), std::string::npos) << errors[2];
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 0));
}
