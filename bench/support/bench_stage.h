#pragma once
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"

// What the benchmarks build their stages of, in the active scene.
namespace bench {

// An object on the named layer at `position`, turned `turn` degrees about the view axis.
inline platform::GameObject* Place(const char* name, const char* layer, platform::Vector3 position,
                                   float turn = 0) {
    platform::GameObject* go = platform::Scenes::Active().CreateObject(name);
    go->layer = platform::LayerMask::NameToLayer(layer);
    go->transform()->set_position(position);
    go->transform()->set_eulerAngles({0, 0, turn});
    return go;
}

inline void AddBox(platform::GameObject* go, platform::Vector3 size, bool trigger = false) {
    auto* c = go->AddComponent<platform::BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
}

// The 30 x 50 floor on the ground layer and its four outer walls on the obstacle layer.
inline void AddFloorAndWalls() {
    AddBox(Place("Floor", "Ground", {15, 25, 0.1f}), {30, 50, 0.2f});
    AddBox(Place("WallW", "Obstacle", {-0.5f, 25, -1}), {1, 52, 2});
    AddBox(Place("WallE", "Obstacle", {30.5f, 25, -1}), {1, 52, 2});
    AddBox(Place("WallS", "Obstacle", {15, -0.5f, -1}), {32, 1, 2});
    AddBox(Place("WallN", "Obstacle", {15, 50.5f, -1}), {32, 1, 2});
}

// Clears the stage and the engine after a benchmark.
inline void TearDown() {
    platform::Scenes::ResetAll();
    platform::Engine::Reset();
}

}  // namespace bench
