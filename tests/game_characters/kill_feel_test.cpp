// A blow that lands: time holds for a moment and the view shakes; a trap's kill does neither.
#include "crew_world.h"
#include "game/characters/victims.h"
#include "game/scenery/camera_controller.h"
#include "platform/core/time.h"
#include "platform/scene/scene_loader.h"

namespace {

using CrewKillFeelTest = CrewWorldTest;

TEST_F(CrewKillFeelTest, ThePlayersKillHoldsTimeBrieflyAndShakesTheViewATrapsKillDoesNot) {
    platform::LoadResult rig =
        platform::SceneLoader::LoadText(R"({ "objects": [
      { "id": 1, "name": "CameraHolder", "components": [
        { "type": "CameraController", "fields": { "anim": { "ref": 1, "component": "Animator" } } },
        { "type": "Animator", "fields": { "controller": { "asset": "Camera/CameraRig" } } } ] },
      { "id": 2, "name": "Main Camera", "parent": 1 } ] })",
                                        "rig.scene.json", platform::Scenes::Active());
    ASSERT_TRUE(rig.ok()) << rig.error;
    // The rig gives the camera no offset from its holder, so the length of its local position
    // measures the shake alone.
    platform::Transform* view = rig.roots[0]->transform()->Find("Main Camera");
    ASSERT_TRUE(StartStage(StageWith(
        {10, 11}, CrewMateAt(10, "First", 0, 0, 0) + ",\n" + CrewMateAt(11, "Second", 5, 0, 0))));
    struct Case {
        const char* victim;
        const char* by;
        bool felt;
    };
    // The trap goes first, while time and view are undisturbed; after the imposter's blow, a
    // leftover shake could be blamed on it. Each case has its own living victim.
    for (const Case& c : {Case{"Second", "trap", false}, Case{"First", "imposter", true}}) {
        game::Kill(Crew(c.victim), c.by);
        // Checked before a frame runs, so the hold has to begin inside Kill itself.
        EXPECT_EQ(platform::Time::timeScale() < 1, c.felt) << c.by;
        float furthest = 0;
        // Six frames make the 0.1 s allowed. The largest offset is kept because a shake can swing
        // back through the centre, where a single reading would miss it.
        for (int i = 0; i < 6; ++i) {
            Frames(1);
            furthest = std::max(furthest, view->localPosition().magnitude());
        }
        EXPECT_EQ(furthest > 0.05f, c.felt) << c.by << ": the shake";
        EXPECT_EQ(platform::Time::timeScale(), 1) << c.by << ": full speed again within 0.1 s";
    }
}

}  // namespace
