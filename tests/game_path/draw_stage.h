#pragma once
// The drawing stage of tests/game_path/data: a floor, a "Start" zone at (0, -6), a "Goal" zone
// at (0, 6), the pen, the drawer and its line, seen from straight above. Fingers are injected at
// the screen points of ground points, as a player's would be.
#include <gtest/gtest.h>

#include <vector>

#include "game/path/curve_line_drawer.h"
#include "game/path/curved_line_renderer.h"
#include "game/path/path_maker.h"
#include "game/characters/route_drawing.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"
#include "tests/support/game_world_fixture.h"

class DrawStageTest : public GameWorldTest {
protected:
    DrawStageTest() : GameWorldTest({SS_TEST_DATA_DIR, ShippedAssets()}) {}

    void SetUp() override {
        GameWorldTest::SetUp();
        ASSERT_TRUE(platform::SceneManager::LoadScene("Draw"));
        drawer = platform::FindObjectOfType<game::CurveLineDrawer>();
        line = platform::FindObjectOfType<game::CurvedLineRenderer>();
        pen = platform::FindObjectOfType<game::PathMaker>();
        owner = platform::FindObjectOfType<game::RouteDrawing>();
        ASSERT_TRUE(drawer && line && pen && owner);
        Frames(2);  // the owner starts the drawing; the pen settles into the start zone
    }

    static platform::Vector2 Screen(platform::Vector3 ground) {
        platform::Vector3 p = platform::Camera::main()->WorldToScreenPoint(ground);
        return {p.x, p.y};
    }
    static void Down(platform::Vector3 at, int finger = 0) {
        platform::Input::InjectPointerDown(finger, Screen(at));
        Frames(1);
    }
    static void Up(platform::Vector3 at, int finger = 0) {
        platform::Input::InjectPointerUp(finger, Screen(at));
        Frames(1);
    }
    // Moves the finger along the ground points, `framesEach` frames at each.
    static void MoveThrough(const std::vector<platform::Vector3>& points, int framesEach = 1,
                            int finger = 0) {
        for (platform::Vector3 p : points) {
            platform::Input::InjectPointerMove(finger, Screen(p));
            Frames(framesEach);
        }
    }
    // Ground points from a to b, `n` steps.
    static std::vector<platform::Vector3> Steps(platform::Vector3 a, platform::Vector3 b, int n) {
        std::vector<platform::Vector3> out;
        for (int i = 1; i <= n; ++i) out.push_back(platform::Vector3::Lerp(a, b, float(i) / n));
        return out;
    }

    game::CurveLineDrawer* drawer = nullptr;
    game::CurvedLineRenderer* line = nullptr;
    game::PathMaker* pen = nullptr;
    game::RouteDrawing* owner = nullptr;
    const platform::Vector3 start{0, -6, 0}, goal{0, 6, 0};
};
