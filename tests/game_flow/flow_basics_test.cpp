/*
 * Checks the enum helpers by themselves, then the lifetime rules of singleton components in a live
 * scene. The lifetime tests work on the global scenes and engine, so their fixture resets both
 * after each test. They watch an object through a Ref, which turns false once the object is gone,
 * and run a frame before they look.
 */
#include <gtest/gtest.h>

#include "game/flow/dont_destroy_controller.h"
#include "game/flow/enums.h"
#include "game/flow/singleton.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

using namespace game;
using namespace platform;

namespace {

class Solo : public Singleton<Solo> {};

class FlowTest : public ::testing::Test {
protected:
    void TearDown() override {
        Scenes::ResetAll();
        Engine::Reset();
    }
};

}  // namespace

TEST(VocabularyTest, AnimationNamesAndCoinPacks) {
    // The number is padded to two digits: 1 becomes "01", while 12 stays as it is.
    EXPECT_EQ(AnimationStateName(CharacterAnimationState::IdleKnife, 1), "idleknife01");
    EXPECT_EQ(AnimationStateName(CharacterAnimationState::Run, 12), "run12");
    EXPECT_EQ(CoinPackAmount(CoinPackID::hugepouch), 2000);
    EXPECT_EQ(CoinPackAmount(CoinPackID::smallpouch), 400);
    // Ids made by a cast from 4 or -1 are worth 0 coins.
    EXPECT_EQ(CoinPackAmount(static_cast<CoinPackID>(4)), 0);
    EXPECT_EQ(CoinPackAmount(static_cast<CoinPackID>(-1)), 0);
    // "None" parses to a real value, -1, which is not the same as a failed parse.
    EXPECT_EQ(static_cast<int>(*EnumParse<WeaponType>("None")), -1);
    EXPECT_EQ(EnumToString(ObstacleType::Wall1), "Wall1");
}

TEST_F(FlowTest, SecondSingletonDestroysItsObject) {
    Solo* first = Scenes::Active().CreateObject("first")->AddComponent<Solo>();
    GameObject* second = Scenes::Active().CreateObject("second");
    second->AddComponent<Solo>();
    Ref<GameObject> secondRef = second;
    EXPECT_EQ(Solo::Instance(), first);
    Engine::Frame(1.0f / 60);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Solo::Instance(), first);
    Destroy(first->gameObject());
    Engine::Frame(1.0f / 60);
    EXPECT_FALSE(Solo::HasInstance());
    EXPECT_EQ(Solo::Instance(), nullptr);
}

TEST_F(FlowTest, SingletonInstanceIsFoundOnDemand) {
    // Created inactive, so its creation handler has not run yet.
    GameObject* go = Scenes::Active().CreateObject("late");
    go->SetActive(false);
    Solo* solo = go->AddComponent<Solo>();
    // The lookup does not return a component whose object is inactive, even though it exists.
    EXPECT_EQ(Solo::Instance(), nullptr);
    go->SetActive(true);
    EXPECT_EQ(Solo::Instance(), solo);
}

TEST_F(FlowTest, PersistentControllerSurvivesAndCopiesRemoveThemselves) {
    GameObject* keep = Scenes::Active().CreateObject("Persistent");
    keep->AddComponent<DontDestroyController>();
    // The raw pointer stays usable after this only because the controller has moved its object to
    // the persistent scene.
    Scenes::ReplaceActive("Game3D");
    ASSERT_EQ(keep->scene(), &Scenes::Persistent());
    Ref<GameObject> copy = Scenes::Active().CreateObject("Persistent");
    copy->AddComponent<DontDestroyController>();
    Engine::Frame(1.0f / 60);
    EXPECT_FALSE(copy);
    EXPECT_EQ(DontDestroyController::Instance(), keep->GetComponent<DontDestroyController>());
}
