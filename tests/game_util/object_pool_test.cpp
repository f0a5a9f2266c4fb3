/*
 * Exercises the object pool on real game objects: copies of a prefab are handed out active and
 * taken back inactive for the next request. The prefab carries a component that counts its
 * enables, so a reused copy shows itself by a second enable. The last test goes through the scene
 * component that fills pools once its host becomes active. Pools, scenes and engine are static
 * state, so the fixture clears them after each test.
 */
#include <gtest/gtest.h>

#include "game/util/object_pool_manager.h"
#include "platform/core/engine.h"
#include "platform/core/field_copy.h"
#include "platform/core/object_pool.h"
#include "platform/core/scene.h"

using namespace platform;

namespace {

class Counter : public Behaviour {
public:
    int enables = 0;
    void OnEnable() override { ++enables; }
};

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ComponentType& t = TypeRegistry::Add("Counter", typeid(Counter));
        t.create = [] { return std::make_unique<Counter>(); };
        // Copies nothing, so a copy starts with enables at 0 whatever the prefab has counted.
        t.copy = [](const Component&, Component&, const RemapTable&) {};
        prefab = Scenes::Templates().CreateObject("Coin");
        prefab->AddComponent<Counter>();
    }
    void TearDown() override {
        // The pool goes first, while the objects it refers to still exist.
        ObjectPool::Clear();
        Scenes::ResetAll();
        Engine::Reset();
    }
    GameObject* prefab = nullptr;
};

}  // namespace

TEST_F(PoolTest, SpawnReusesRecycledCopies) {
    ObjectPool::CreatePool(prefab, 2);
    EXPECT_EQ(ObjectPool::CountFree(prefab), 2);
    GameObject* parent = Scenes::Active().CreateObject("parent");
    GameObject* a = ObjectPool::Spawn(prefab, parent->transform());
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform()->parent(), parent->transform());
    EXPECT_EQ(a->GetComponent<Counter>()->enables, 1);
    ObjectPool::Recycle(a);
    ObjectPool::Recycle(a);  // twice is once
    EXPECT_FALSE(a->activeInHierarchy());
    // One copy stayed free and one came back, which makes 2. A second entry for the same copy
    // would make 3 and hand one object to two callers.
    EXPECT_EQ(ObjectPool::CountFree(prefab), 2);
    EXPECT_EQ(ObjectPool::Spawn(prefab), a);
    EXPECT_EQ(a->GetComponent<Counter>()->enables, 2);
}

TEST_F(PoolTest, EmptyPoolGrowsAndStrangersAreDestroyed) {
    GameObject* a = ObjectPool::Spawn(prefab);
    ASSERT_NE(a, nullptr);
    Ref<GameObject> stranger = Scenes::Active().CreateObject("stranger");
    ObjectPool::Recycle(stranger.get());
    // Gives the destruction a frame to take effect before the Ref is read as empty.
    Engine::Frame(1.0f / 60);
    EXPECT_FALSE(stranger);
}

TEST_F(PoolTest, ManagerFillsItsPools) {
    GameObject* parent = Scenes::Active().CreateObject("parent");
    GameObject* host = Scenes::Active().CreateObject("pools");
    // Kept inactive until lstPool is set, since the manager does its filling when the host is
    // activated.
    host->SetActive(false);
    auto* manager = host->AddComponent<game::ObjectPoolManager>();
    manager->lstPool = {{3, prefab, parent->transform()}, {0, prefab, parent->transform()}};
    host->SetActive(true);
    EXPECT_EQ(game::ObjectPoolManager::Instance(), manager);
    EXPECT_EQ(parent->transform()->childCount(), 3);
    // The three copies are already handed out under the parent, so none is free; the entry with
    // count 0 adds nothing.
    EXPECT_EQ(ObjectPool::CountFree(prefab), 0);
}
