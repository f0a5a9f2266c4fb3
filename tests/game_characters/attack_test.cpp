// The imposter's automatic attack: the ray along its facing, the weapon's trigger, the events
// of the attack animation, and the victim's death, for blades and both kinds of bullet.
#include <gtest/gtest.h>

#include "character_world.h"
#include "game/characters/animation_event_controller.h"
#include "game/characters/bullet.h"
#include "game/characters/weapon_controller.h"
#include "platform/anim/animator.h"
#include "platform/core/scene.h"

using game::State;
using game::WeaponAttackType;
using platform::Vector3;

namespace {

using AttackTest = CharacterWorldTest;

TEST_F(AttackTest, ACrewmateAheadWithinReachDiesOnTheLandingBlowAndTheImposterGoesBackToIdle) {
    game::Imposter* imposter = PlaceImposter();
    game::CrewMate* victim = PlaceCrewMate({0, -1.6f, 0}, "Blue");
    game::CrewMate* behind = PlaceCrewMate({0, 1.6f, 0}, "Behind");

    // The facing is set at the end of the set-up frame, the agent stands the imposter up in
    // the next, and the ray looks in the one after.
    Frames(3);

    EXPECT_EQ(imposter->CurrentState, State::Attack);
    EXPECT_EQ(imposter->KillTarget(), victim);
    EXPECT_FALSE(victim->IsDead()) << "the blow lands later, on the animation's event";
    auto* grip = imposter->transform()->Find("body/living/body/hand_r/grip");
    ASSERT_TRUE(grip);
    EXPECT_EQ(grip->gameObject()->GetComponent<platform::Animator>()->currentStateName(), "slash");
    EXPECT_TRUE(grip->gameObject()->activeSelf()) << "the weapon shows during the attack";

    Seconds(0.5f);
    EXPECT_TRUE(victim->IsDead());
    EXPECT_EQ(victim->transform()->Find("body")->gameObject()->layer,
              platform::LayerMask::NameToLayer("Default"))
        << "its hit box";
    EXPECT_FALSE(behind->IsDead());
    EXPECT_EQ(imposter->CurrentState, State::Idle) << "event 1 ends the attack";
    ASSERT_EQ(EventLines("kill").size(), 1u);
    EXPECT_NE(EventLines("kill")[0].find(R"("victim":"Blue","by":"imposter")"), std::string::npos)
        << EventLines("kill")[0];

    // A second attack finds nobody living ahead.
    Seconds(1);
    EXPECT_EQ(imposter->CurrentState, State::Idle);
    EXPECT_EQ(EventLines("kill").size(), 1u);
    EXPECT_TRUE(errors.empty()) << "the templates load and their animators find every node: "
                                << errors.front();
}

TEST_F(AttackTest, ACrewmateThatDiesBeforeTheBlowLandsIsNotKilledTwice) {
    game::Imposter* imposter = PlaceImposter();
    game::CrewMate* victim = PlaceCrewMate({0, -1.6f, 0}, "Blue");
    Frames(3);
    ASSERT_EQ(imposter->CurrentState, State::Attack);
    victim->Die();  // a trap, say
    Seconds(0.5f);
    EXPECT_TRUE(EventLines("kill").empty()) << "the landing blow finds it dead";
    EXPECT_EQ(imposter->CurrentState, State::Idle);
}

// Reach: the item's range, raised to the minimum; the ray sees no further.
TEST_F(AttackTest, TheRayReachesAsFarAsTheWeaponAndNeverShorterThanTheMinimum) {
    struct Case {
        int id;
        float itemRange, range;
        bool strikes;  // a crewmate whose tap box begins 2.45 from the ray's origin
    };
    const Case cases[] = {{1, 1.0f, 2.0f, false}, {2, 3.5f, 3.5f, true}, {6, 2.4f, 2.4f, false}};
    // Each case on its own lane of the floor, all at once.
    std::vector<std::pair<game::Imposter*, game::CrewMate*>> lanes;
    float x = -8;
    for (const Case& c : cases) {
        game::Imposter* imposter = PlaceImposter({x, 0, 0});
        imposter->SetSkinOrWeapon(WeaponItem(c.id, WeaponAttackType::Slash, c.itemRange));
        lanes.emplace_back(imposter, PlaceCrewMate({x, -3.5f, 0}, "Far"));
        x += 8;
    }
    Frames(3);
    for (size_t k = 0; k < lanes.size(); ++k) {
        SCOPED_TRACE("weapon " + std::to_string(cases[k].id));
        EXPECT_FLOAT_EQ(lanes[k].first->Weapon()->Range, cases[k].range);
        EXPECT_EQ(lanes[k].first->Weapon()->WeaponType, static_cast<game::WeaponType>(cases[k].id));
        EXPECT_EQ(lanes[k].first->CurrentState == State::Attack, cases[k].strikes);
    }
    Seconds(0.6f);
    for (size_t k = 0; k < lanes.size(); ++k)
        EXPECT_EQ(lanes[k].second->IsDead(), cases[k].strikes) << "weapon " << cases[k].id;
}

TEST_F(AttackTest, AnItemWithoutAModelChangesNeitherTheModelsNorTheWeaponsData) {
    game::Imposter* imposter = PlaceImposter();
    game::WeaponController* weapon = imposter->Weapon();
    imposter->SetSkinOrWeapon(WeaponItem(9, WeaponAttackType::ShootLight, 4.5f));
    game::Bullet* pistolBullet = weapon->Bullet.get();
    ASSERT_TRUE(pistolBullet);
    EXPECT_FALSE(pistolBullet->IsHeavy);

    imposter->SetSkinOrWeapon(WeaponItem(12, WeaponAttackType::Chop, 9));
    EXPECT_EQ(weapon->WeaponType, game::WeaponType::Pistol);
    EXPECT_EQ(weapon->AttackType, WeaponAttackType::ShootLight);
    EXPECT_FLOAT_EQ(weapon->Range, 4.5f);
    for (const auto& model : weapon->weapons) EXPECT_FALSE(model->activeSelf());

    // A blade has no muzzle: the pistol's muzzle and bullet stay.
    imposter->SetSkinOrWeapon(WeaponItem(0, WeaponAttackType::Slash, 1.5f));
    EXPECT_EQ(weapon->Bullet.get(), pistolBullet);
    EXPECT_EQ(weapon->AttackType, WeaponAttackType::Slash);
}

TEST_F(AttackTest, ALightBulletFliesAtTheHitPointAndKillsTheFirstCrewmateItTouches) {
    game::Imposter* imposter = PlaceImposter();
    imposter->SetSkinOrWeapon(WeaponItem(9, WeaponAttackType::ShootLight, 4.5f));
    game::CrewMate* victim = PlaceCrewMate({0, -4, 0}, "Far");
    Frames(3);
    ASSERT_EQ(imposter->CurrentState, State::Attack);
    EXPECT_EQ(platform::FindObjectsOfType<game::Bullet>().size(), 0u);
    Seconds(0.15f);  // the shot leaves on event 2
    std::vector<game::Bullet*> flying = platform::FindObjectsOfType<game::Bullet>();
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_TRUE(flying[0]->IsActive());
    Seconds(0.5f);
    EXPECT_TRUE(victim->IsDead());
    ASSERT_EQ(EventLines("kill").size(), 1u);
    EXPECT_NE(EventLines("kill")[0].find(R"("by":"bullet")"), std::string::npos);
    EXPECT_FALSE(flying[0]->IsActive()) << "stopped at its first hit";
    EXPECT_EQ(imposter->CurrentState, State::Idle);

    Seconds(5);
    EXPECT_TRUE(platform::FindObjectsOfType<game::Bullet>().empty()) << "it removes itself";
}

TEST_F(AttackTest, AHeavyBulletKillsItsTargetWhereItLandsAndItsExplosionKillsTheCrewNearby) {
    game::Imposter* imposter = PlaceImposter();
    imposter->SetSkinOrWeapon(WeaponItem(7, WeaponAttackType::ShootHeavy, 6));
    game::CrewMate* target = PlaceCrewMate({0, -2.4f, 0}, "Target");
    game::CrewMate* nearLanding = PlaceCrewMate({1, -5.3f, 0}, "NearLanding");
    game::CrewMate* farAway = PlaceCrewMate({6, -5, 0}, "FarAway");
    Frames(3);
    ASSERT_EQ(imposter->CurrentState, State::Attack);
    // The shell flies over the target and lands about 5 ahead; it fires again while the
    // target lives.
    Seconds(2.5f);
    EXPECT_TRUE(target->IsDead()) << "killed by the landing, though the blast misses it";
    EXPECT_TRUE(nearLanding->IsDead());
    EXPECT_FALSE(farAway->IsDead());
    EXPECT_EQ(EventLines("kill").size(), 2u);
}

// An animation event controller may sit outside the imposter and outlive it: its events then
// reach no one.
TEST_F(AttackTest, AnAttackEventAfterTheImposterWentReachesNoOne) {
    game::Imposter* imposter = PlaceImposter();
    auto* relay = imposter->GetComponentInChildren<game::AnimationEventController>();
    ASSERT_TRUE(relay && relay->EventCallback);
    relay->transform()->SetParent(nullptr);  // a template may keep it elsewhere
    platform::Destroy(imposter->gameObject());
    Frames(1);
    relay->OnEventState(0);
    relay->OnEventState(1);
}

}  // namespace
