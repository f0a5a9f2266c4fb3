/*
 * Gives the scenery tests a clean world, with helpers to place named objects in the active scene
 * and to run frames of 1/60 s, so Frames(120) is two seconds. A derived fixture with its own SetUp
 * must call this one before it adds components.
 */
#pragma once
#include <gtest/gtest.h>

#include "app/type_setup.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/scene/resources.h"

// Every component type known, and the scenes, resources and engine put back after each test.
class SceneryTest : public ::testing::Test {
protected:
    void SetUp() override { app::RegisterAllTypes(); }
    void TearDown() override {
        platform::Scenes::ResetAll();
        platform::Resources::UnloadAll();
        platform::Engine::Reset();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) platform::Engine::Frame(1.0f / 60);
    }
    static platform::GameObject* Make(const char* name, platform::Vector3 at = {}) {
        platform::GameObject* go = platform::Scenes::Active().CreateObject(name);
        go->transform()->set_position(at);
        return go;
    }
};
