#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

class Recorder;

// Every test starts from an empty world and a clock at zero.
class CoreTest : public ::testing::Test {
protected:
    void TearDown() override {
        platform::Scenes::ResetAll();
        platform::Engine::Reset();
    }
    std::vector<std::string> log;  // outlives the objects, which may still write at teardown
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) platform::Engine::Frame(dt);
    }
};

// Records the calls it gets into a shared log, tagged with its name.
class Recorder : public platform::Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    std::string label;
    void Note(const std::string& what) {
        if (log) log->push_back(label + "." + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};
