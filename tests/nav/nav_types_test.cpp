/*
 * Loads a scene from JSON text and checks that the numbers and flags written there end up on the
 * NavMeshAgent it creates.
 */
#include <gtest/gtest.h>

#include "nav_fixture.h"
#include "platform/nav/nav_types.h"
#include "platform/scene/scene_loader.h"

using namespace platform;

TEST_F(NavTest, AgentSettingsComeFromTheFile) {
    RegisterNavTypes();
    const char* text = R"({ "objects": [ { "id": 1, "name": "Walker", "components": [
        { "type": "NavMeshAgent", "fields": { "speed": 5, "angularSpeed": 360,
          "acceleration": 20, "stoppingDistance": 0.25, "radius": 0.3, "height": 1.5,
          "updateRotation": false } } ] } ] })";
    LoadResult r = SceneLoader::LoadText(text, "walker.scene.json", Scenes::Active());
    ASSERT_TRUE(r.ok()) << r.error;
    auto* agent = r.roots.at(0)->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->speed, 5);
    EXPECT_EQ(agent->angularSpeed, 360);
    EXPECT_EQ(agent->acceleration, 20);
    EXPECT_EQ(agent->stoppingDistance, 0.25f);
    // 0.3 has no exact binary form, so the expected value has to be a float too.
    EXPECT_EQ(agent->radius, 0.3f);
    EXPECT_EQ(agent->height, 1.5f);
    EXPECT_FALSE(agent->updateRotation);
    // The text leaves updatePosition out, so this is the component's own default.
    EXPECT_TRUE(agent->updatePosition);
}
