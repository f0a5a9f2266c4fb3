// Animation states by name: a random numbered variant of each state, and nothing at all
// without an animator.
#include <gtest/gtest.h>

#include <set>

#include "game/characters/char_anim_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/scene/resources.h"
#include "tests/support/game_world_fixture.h"

using game::CharacterAnimationState;

namespace {

using CharAnimTest = GameWorldTest;

TEST_F(CharAnimTest, PlaysOneOfTheStatesVariantsWithTheAnimatorsSpeed) {
    platform::GameObject* go = platform::Scenes::Active().CreateObject("Model");
    // Gives the model the child nodes torso and hand for the loaded controller to animate; the
    // check of errors at the end covers the loading and the playing.
    platform::GameObject* torso = platform::Scenes::Active().CreateObject("torso");
    torso->transform()->SetParent(go->transform(), false);
    platform::Scenes::Active().CreateObject("hand")->transform()->SetParent(torso->transform(),
                                                                            false);
    auto* animator = go->AddComponent<platform::Animator>();
    animator->controller =
        platform::Resources::Load<platform::AnimatorController>("Characters/Character");
    auto* controller = go->AddComponent<game::CharAnimController>();
    controller->anim = animator;
    ASSERT_EQ(controller->characterAnims.size(), 10u) << "one entry per state";
    // Entry 0 serves Idle, so its names run from idle01 to idle03. Entry 4 serves IdleKnife.
    controller->characterAnims[0].NumAnims = 3;
    controller->characterAnims[4].NumAnims = 0;  // a template that forgot it still plays 01

    std::set<std::string> idles;
    // The variant is picked at random, so one call proves little. With three equally likely
    // variants, 60 calls miss one of them less than once in a billion runs. The set would also
    // catch a number outside 1 to 3.
    for (int i = 0; i < 60; ++i) {
        controller->PlayAnim(CharacterAnimationState::Idle, 1.25f);
        idles.insert(controller->CurrentAnim);
        // No frame has run in between: PlayAnim switches the animator's state at once.
        EXPECT_EQ(animator->currentStateName(), controller->CurrentAnim);
    }
    EXPECT_EQ(idles, (std::set<std::string>{"idle01", "idle02", "idle03"}));
    EXPECT_FLOAT_EQ(animator->speed, 1.25f);

    controller->PlayAnim(CharacterAnimationState::IdleKnife, 1);
    EXPECT_EQ(controller->CurrentAnim, "idleknife01");
    controller->TriggerAnim("Slash", 1.5f);
    // Unlike PlayAnim, a trigger is checked only after the animator has had a frame to act on it.
    platform::Engine::Frame(1.0f / 60);
    EXPECT_EQ(animator->currentStateName(), "slash");
    EXPECT_FLOAT_EQ(animator->speed, 1.5f);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(CharAnimTest, WithoutAnAnimatorNothingPlaysAndNothingFails) {
    platform::GameObject* go = platform::Scenes::Active().CreateObject("Model");
    // The object has no Animator and anim is left unset.
    auto* controller = go->AddComponent<game::CharAnimController>();
    controller->PlayAnim(CharacterAnimationState::Run, 1.75f);
    controller->TriggerAnim("Chop", 1.5f);
    // The name stays empty too, so CurrentAnim never reports a state that isn't playing.
    EXPECT_TRUE(controller->CurrentAnim.empty());
    EXPECT_TRUE(errors.empty());
}

}  // namespace
