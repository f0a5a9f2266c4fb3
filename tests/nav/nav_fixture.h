#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"

// A flat floor rectangle at Z 0 between two ground corners.
inline void AddFloorRect(platform::NavGeometry& g, platform::Vector2 lo, platform::Vector2 hi) {
    g.AddFloorBox(platform::Matrix4x4(1.0f), {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0.1f},
                  {hi.x - lo.x, hi.y - lo.y, 0.2f});
}
// An upright wall box standing on the floor.
inline void AddWallRect(platform::NavGeometry& g, platform::Vector2 lo, platform::Vector2 hi) {
    g.AddObstacleBox(platform::Matrix4x4(1.0f), {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, -1},
                     {hi.x - lo.x, hi.y - lo.y, 2});
}

// A world with a clock at zero and no mesh; errors logged during a test are kept.
class NavTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Debug::SetListener([this](bool isError, const std::string& line) {
            if (isError) errors.push_back(line);
        });
    }
    void TearDown() override {
        platform::Scenes::ResetAll();
        platform::Engine::Reset();
        platform::NavMesh::Clear();
        platform::Debug::SetListener(nullptr);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) platform::Engine::Frame(1.0f / 60.0f);
    }
    platform::NavMeshAgent* MakeAgent(platform::Vector3 at, const std::string& name = "Agent") {
        platform::GameObject* go = platform::Scenes::Active().CreateObject(name);
        go->transform()->set_position(at);
        return go->AddComponent<platform::NavMeshAgent>();
    }
    std::vector<std::string> errors;
};
