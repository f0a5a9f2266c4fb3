#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// A whole game world for a test, as the program sets it up: every component type registered,
// input, pointer events, tweens, the sound model and the services hooked into the frame, the
// preference store in a fresh data folder and a seeded random source. Every global (engine and
// time, random, tweens, physics, navigation, input, prefs, resources, scenes, pools, the event
// stream) is put back to its start before and after each test. Errors logged meanwhile are kept in
// `errors`.
class GameWorldTest : public ::testing::Test {
public:
    static constexpr unsigned kSeed = 1;
    // The assets that ship with the game.
    static std::string ShippedAssets();

protected:
    // Folders searched in order for scenes, templates and assets: a test's own fixture folder
    // first, then the shipped assets, say.
    explicit GameWorldTest(std::vector<std::string> assetFolders = {ShippedAssets()});
    void SetUp() override;
    void TearDown() override;
    static void Frames(int n, float dt = 1.0f / 60.0f);

    std::vector<std::string> errors;
    std::filesystem::path dataFolder;

private:
    static void ResetGlobals();
    std::vector<std::string> assetFolders_;
};
