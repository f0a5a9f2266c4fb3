#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/display.h"
#include "platform/render/graphics.h"
#include "platform/render/material.h"

// A clean world per test; drawing tests open one offscreen display for the whole suite and
// skip, saying why, on a machine that cannot make a GL context at all.
class RenderTest : public ::testing::Test {
protected:
    void TearDown() override {
        platform::Scenes::ResetAll();
        platform::Engine::Reset();
    }
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) platform::Engine::Frame(dt);
    }
};

// The render types registered and the assets read from this folder's data/assets; and back.
void UseTestAssets();
void ForgetTestAssets();

class RenderAssetTest : public RenderTest {
protected:
    void SetUp() override { UseTestAssets(); }
    void TearDown() override {
        RenderTest::TearDown();
        ForgetTestAssets();
    }
};

class PixelTest : public RenderTest {
public:
    static platform::Material* Keep(std::unique_ptr<platform::Material> m);
    // An orthographic camera at z −10 looking along +Z, 4 world units tall.
    static platform::Camera* MakeCamera(platform::Color background = {0, 0, 1, 1});

protected:
    static void SetUpTestSuite() {
        if (!platform::Display::isOpen()) {
            platform::DisplayOptions o;
            o.width = 180;
            o.height = 320;
            o.offscreen = true;
            platform::Display::Open(o);
        }
    }
    static void TearDownTestSuite() { platform::Display::Close(); }
    void SetUp() override {
        if (!platform::Display::isOpen())
            GTEST_SKIP() << "no GL ES 3.0 context here: " << platform::Display::error();
    }

    static platform::Color Center() { return At(0.5f, 0.5f); }
    // The pixel at a fraction of the frame.
    static platform::Color At(float fx, float fy);
    // The pixel where a world point lands for the camera.
    static platform::Color AtWorld(platform::Vector3 p);
};

// Collects the error lines logged while it lives.
struct LogCapture {
    std::vector<std::string> errors;
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    // Some error line contains `part`.
    bool Has(const std::string& part) const;
};

::testing::AssertionResult Near(const platform::Color& a, const platform::Color& b,
                                float tolerance = 0.05f);
