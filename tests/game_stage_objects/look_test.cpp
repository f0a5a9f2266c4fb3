// Pictures for a person to look at: every stage object in its resting state, then in its
// other one (traps on, switch pressed, hatch open, loot collected, box broken, furniture
// knocked). Written only when SS_STAGE_SHOTS names a folder and GL is there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/stage_objects/loot_box.h"
#include "game/stage_objects/manhole.h"
#include "game/stage_objects/obstacle.h"
#include "game/stage_objects/trap.h"
#include "game/stage_objects/trap_switch.h"
#include "platform/core/scene.h"
#include "platform/render/display.h"
#include "platform/render/graphics.h"
#include "stage_objects_world.h"

using platform::Vector3;

namespace {

class StageObjectsLook : public GameWorldTest {
protected:
    StageObjectsLook() : GameWorldTest({SS_TEST_DATA_DIR, ShippedAssets()}) {}
};

TEST_F(StageObjectsLook, EveryObjectInBothStates) {
    const char* dir = std::getenv("SS_STAGE_SHOTS");
    // Skipping comes before the display is opened, so an ordinary run needs no GL.
    if (!dir) GTEST_SKIP() << "SS_STAGE_SHOTS names no folder";
    platform::DisplayOptions options;
    options.width = 1280;
    options.height = 720;
    options.offscreen = true;
    if (!platform::Display::Open(options)) GTEST_SKIP() << platform::Display::error();
    platform::Graphics::Install(false);
    platform::SceneManager::LoadScene("Lineup");
    platform::Transform* stage = platform::FindGameObject("Stage")->transform();
    platform::FindGameObject("Main Camera")->transform()->LookAt({0, 0, 0}, {0, 1, 0});
    // Copies a template under the stage and switches the copy on. The position is set after
    // parenting, in world space.
    auto place = [stage](const std::string& path, Vector3 at) {
        platform::GameObject* copy =
            platform::Instantiate(platform::Resources::Load<platform::GameObject>(path), stage);
        copy->transform()->set_position(at);
        copy->SetActive(true);
        return copy;
    };
    // Two rows around the origin the camera looks at: traps, switch and manhole above, loot and
    // furniture below.
    auto* saw = place("StageObjects/Saw", {-11, 3, 0})->GetComponent<game::Trap>();
    auto* laser = place("StageObjects/Laser", {-3, 3, 0})->GetComponent<game::Trap>();
    auto* camera = place("StageObjects/Camera", {4, 5, 0})->GetComponent<game::Trap>();
    auto* trapSwitch = place("StageObjects/Switch", {9, 3, 0})->GetComponent<game::TrapSwitch>();
    auto* manhole = place("StageObjects/Manhole", {12.5f, 3, 0})->GetComponent<game::Manhole>();
    auto* coin = place("StageObjects/Coin", {-12, -3, 0})->GetComponent<game::Loot>();
    auto* key = place("StageObjects/Key", {-10, -3, 0})->GetComponent<game::Loot>();
    auto* box = place("StageObjects/LootBox", {-6, -3, 0})->GetComponent<game::LootBox>();
    game::Obstacle* furniture[3];
    const char* kinds[] = {"Locker", "Reactor", "ControlBoard"};
    // Spaced 4.5 apart from x -1, which puts the three at -1, 3.5 and 8.
    for (int i = 0; i < 3; ++i)
        furniture[i] = place(std::string("StageObjects/Obstacles/") + kinds[i],
                             {-1.0f + 4.5f * static_cast<float>(i), -3, 0})
                           ->GetComponent<game::Obstacle>();
    // Turned off explicitly, so the first picture does not depend on the state the templates wake
    // in.
    for (game::Trap* trap : {saw, laser, camera}) trap->Turn(false);
    coin->SetUp();
    Frames(10);
    // An expectation rather than an assertion, so a failed capture still lets the test go on to
    // close the display.
    EXPECT_TRUE(platform::Graphics::CaptureFrame(std::string(dir) + "/stage_objects_rest.png"));

    for (game::Trap* trap : {saw, laser, camera}) trap->Turn(true);
    trapSwitch->ForceSwitch();
    manhole->OpenGate();
    // There is no imposter in this scene, so the coin is collected with none given.
    coin->OnCollected(nullptr);
    key->FlyTo(key->transform()->position() + Vector3(0.5f, 0, 0), nullptr);
    box->OnHit();
    for (game::Obstacle* o : furniture) o->OnHit({0, 6, 0});
    // 15 frames are 0.25 s. A collected coin has faded out by 0.35 s and a box's coins take 0.4 s
    // to grow, so the picture catches both partway; a longer wait would lose the coin.
    Frames(15);
    EXPECT_TRUE(platform::Graphics::CaptureFrame(std::string(dir) + "/stage_objects_acting.png"));
    platform::Display::Close();
}

}  // namespace
