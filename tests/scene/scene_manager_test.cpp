/*
 * Drives whole-scene loads through the scene manager and checks what survives a switch, when a
 * queued load takes effect and what a failed one leaves behind. The fixture adds a listener on top
 * of the shared scene setup and turns each report into a line, so the tests can compare outcomes
 * in order.
 */
#include "platform/scene/scene_manager.h"
#include "scene_fixture.h"

using namespace platform;

class SceneManagerTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        SceneManager::AddSceneLoadedListener([this](const std::string& name, bool ok) {
            loads.push_back(name + (ok ? " loaded" : " failed"));
        });
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp, so the manager is reset while the base fixture's
        // world still exists.
        SceneManager::Reset();
        SceneTest::TearDown();
    }
    std::vector<std::string> loads;
};

TEST_F(SceneManagerTest, AsyncLoadRunsAtFrameEndAndPersistentObjectsStay) {
    ASSERT_TRUE(SceneManager::LoadScene("Splash"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Splash");
    GameObject* keeper = FindGameObject("Keeper");
    ASSERT_TRUE(keeper);
    DontDestroyOnLoad(keeper);
    // A Ref turns false once its object is destroyed, which a raw pointer could not show; keeper
    // can be raw because it has to survive.
    Ref<GameObject> logo = FindGameObject("Logo");

    SceneManager::LoadSceneAsync("Game");
    EXPECT_TRUE(SceneManager::isLoadPending());
    EXPECT_TRUE(logo);  // nothing happens before the frame ends
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Splash");
    Engine::Frame(1.0f / 60);
    EXPECT_FALSE(SceneManager::isLoadPending());
    EXPECT_FALSE(logo);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Game");
    EXPECT_TRUE(FindGameObject("Keeper"));
    ASSERT_TRUE(FindGameObject("Stage"));
    EXPECT_TRUE(FindGameObject("Stage")->transform()->Find("Crate/Lid"));
    EXPECT_EQ(loads, (std::vector<std::string>{"Splash loaded", "Game loaded"}));

    // A reload builds the scene again; the keeper is still the one object it was.
    Ref<GameObject> stage = FindGameObject("Stage");
    ASSERT_TRUE(SceneManager::ReloadActiveScene());
    EXPECT_FALSE(stage);
    EXPECT_TRUE(FindGameObject("Stage"));
    EXPECT_EQ(FindGameObject("Keeper"), keeper);
}

TEST_F(SceneManagerTest, AFailedLoadLeavesAnEmptySceneAndTellsListeners) {
    ASSERT_TRUE(SceneManager::LoadScene("Game"));
    EXPECT_FALSE(SceneManager::LoadScene("Broken"));
    // The failed load has already replaced Game: the active scene takes the new name but holds no
    // objects.
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Broken");
    EXPECT_TRUE(SceneManager::GetActiveScene().objects().empty());
    EXPECT_FALSE(SceneManager::LoadScene("Missing"));
    // This name is refused before any switch, so Missing stays active. Listeners hear of it all
    // the same, and it accounts for the third error.
    EXPECT_FALSE(SceneManager::LoadScene("../scenes/Game"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Missing");  // a bad name changes nothing
    EXPECT_EQ(loads, (std::vector<std::string>{"Game loaded", "Broken failed", "Missing failed",
                                               "../scenes/Game failed"}));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("Broken.scene.json: object 1 \"Stage\", component Nope"),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("Missing.scene.json: cannot read"), std::string::npos) << errors[1];
}
