/*
 * Checks how the assets folder is chosen from four places, in order: the command line option, the
 * environment, beside the program, and the one built in. Real folders are made for each place. One
 * that was asked for by option or environment must serve or the choice fails, while an unusable
 * one beside the program is passed over for the built-in one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/asset_folder.h"
#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;
using app::AssetFolderPlaces;
using app::ChooseAssetFolder;

class AssetFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = FreshTestFolder("ss_assets_");
        // The splash scene file is what makes a folder count as usable; an empty JSON object is
        // enough content here.
        for (const char* name : {"given", "env", "beside", "built"}) {
            fs::create_directories(root / name / "scenes");
            std::ofstream(root / name / "scenes" / "Splash.scene.json") << "{}";
        }
        fs::create_directories(root / "empty");
        std::ofstream(root / "file") << "not a folder";
    }
    void TearDown() override { fs::remove_all(root); }
    // An empty name stays empty, meaning the place was not given. Joined to the root it would name
    // the root folder itself.
    std::string At(const std::string& name) const { return name.empty() ? "" : (root / name).string(); }
    fs::path root;
};

TEST_F(AssetFolderTest, AskedForFirstThenBesideTheProgramThenTheBuiltInOne) {
    struct Case {
        const char *option, *env, *beside, *builtIn, *chosen;
    };
    const Case cases[] = {
        {"given", "env", "beside", "built", "given"},
        {"", "env", "beside", "built", "env"},
        {"", "", "beside", "built", "beside"},
        {"", "", "", "built", "built"},
        {"", "", "missing", "built", "built"},  // a developer's build: nothing beside it
        {"", "", "empty", "built", "built"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto chosen = ChooseAssetFolder({At(c.option), At(c.env), At(c.beside), At(c.builtIn)}, error);
        // Stops before the dereference below if nothing was chosen.
        ASSERT_TRUE(chosen) << error;
        EXPECT_EQ(*chosen, At(c.chosen)) << c.option << "|" << c.env << "|" << c.beside;
    }
}

TEST_F(AssetFolderTest, AFolderThatCannotServeIsNamedWithWhereItCameFromAndWhy) {
    struct Case {
        AssetFolderPlaces places;
        std::string named, said;
    };
    // The first three rows have a usable built-in folder and must fail all the same. In the last,
    // both the folder beside the program and the built-in one are missing, and the error tells of
    // both.
    const Case cases[] = {
        {{At("missing"), At("env"), At("beside"), At("built")}, At("missing"), "(given by --assets) is missing"},
        {{"", At("file"), At("beside"), At("built")}, At("file"), "SILENT_STATION_ASSETS) is not a folder"},
        {{At("empty"), "", "", At("built")}, At("empty"), "has no readable scenes/Splash.scene.json"},
        {{"", "", At("missing"), At("gone")}, At("gone"), "none beside the executable at " + At("missing")},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ChooseAssetFolder(c.places, error));
        // The bracket right after the path shows that the whole path was named, not just the start
        // of a longer one.
        EXPECT_NE(error.find("the assets folder " + c.named + " ("), std::string::npos) << error;
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
    }
}

}  // namespace
