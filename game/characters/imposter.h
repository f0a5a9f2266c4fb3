#pragma once
#include <optional>
#include <string>

#include "game/characters/character.h"
#include "game/characters/crew_mate.h"
#include "game/characters/field_of_view.h"
#include "game/characters/skin_controller.h"
#include "game/characters/weapon_controller.h"
#include "platform/core/coroutine.h"
#include "platform/math/vector2.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"

namespace game {

class Bullet;
class Loot;
class LootBox;
class Manhole;
class ShopItemData;

// The player's character. Its navigation agent walks it: toward a point two joystick deltas
// ahead in joystick mode, or to a tapped point or a tapped crewmate in tap mode. A drawn route
// walks it instead while it runs: the agent is off then, as a crewmate's on its route, so that
// the route's turning is what the model and the attack ray follow. It stands upright in every
// state, from the moment it is made: its contact shape (a capsule along its up axis) touches
// only what stands where its body is. Every physics
// step it looks ahead along `vision` as far as its weapon reaches and strikes the first living
// crewmate there; the blow lands, the shot leaves and the attack ends on the animation's
// events 0, 2 and 1.
//
// It overrides StartMoving (the smoothed-path form), OnFinishMoving, KeepMoving, SetUp,
// ResetStates, Die, LocalHeading, FaceLocalHeading and StepEnd, and adds Continue after Character's
// operations.
class Imposter : public Character {
public:
    Imposter() { Type = CharacterType::Imposter; }

    template <class V>
    void Fields(V& v) {
        Character::Fields(v);
        v("pointerArrow", pointerArrow);
        v("skinController", skinController);
        v("weaponController", weaponController);
        v("weapon", weapon);
        v("rayMask", rayMask);
        v("tapMask", tapMask);
        v("vision", vision);
        v("fov", fov);
        v("nextMoveTargetRatio", nextMoveTargetRatio);
        v("sfxBlow", sfxBlow);
        v("sfxStep", sfxStep);
        v("stepLength", stepLength);
    }

    using MovingThing::StartMoving;
    void StartMoving(const ComplexPath& path, float newSpeed) override;
    void OnFinishMoving() override;
    void KeepMoving() override;
    void SetUp(CharacterMeshData data, State currentState, CharacterAnimationState animState,
               float direction) override;
    void ResetStates() override;
    void Die() override;
    // Upright in every state, so that its contact shape stands where its body is.
    float LocalHeading() const override;
    void FaceLocalHeading(float heading) override;
    // A drawn route may cross furniture and walls; the imposter's body stops at them and
    // slides along them, as its agent would.
    platform::Vector3 StepEnd(platform::Vector3 from, platform::Vector3 to) const override;
    // Ends an attack: back to the state before it.
    virtual void Continue();

    void SetSkinOrWeapon(const ShopItemData& data);
    // The joystick's direction in screen axes while the finger drags, and its release.
    void HandleJoystick(platform::Vector2 delta);
    void OnRelease();
    // A press the in-game screen's touch surface took, at this screen point: it walks, chases
    // or takes a manhole in the frame's update. Nothing else the fingers do reaches the imposter.
    void Tap(platform::Vector2 screenPoint);
    void GetCaught();
    // Manhole travel: the jump trigger, and the manhole's call when the trip is over.
    void Jump(const std::string& trigger);
    void OnTransportFinish();
    void StartRunningDelay(ComplexPath path, float runSpeed, float delay);
    // Makes a living crewmate the one last tapped.
    void HandleTapTarget(CrewMate* tapped);

    void Attack(CrewMate* victim);
    void Attack(LootBox* box);
    // Drops into a manhole and comes out at a linked one; ignored while busy or travelling.
    void Transport(Manhole* manhole);
    bool IsTransporting() const { return isTransporting; }
    void OnAttackCallback(int state);
    void OnBulletHitGround(Bullet* bullet);

    WeaponController* Weapon();
    CrewMate* KillTarget() const { return killTarget.get(); }
    CrewMate* TapTarget() const { return tapTarget.get(); }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;  // the attack ray
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

private:
    // A step sounds every `stepLength` of ground run over.
    void PlaySteps();

    platform::Ref<platform::AudioClip> sfxBlow;  // the blow landing on a crewmate or a box
    platform::Ref<platform::AudioClip> sfxStep;
    float stepLength = 1.2f;
    float strideLeft = 0;
    platform::Vector3 lastStepPos;
    platform::Ref<platform::SpriteRenderer> pointerArrow;
    platform::Ref<SkinController> skinController;
    platform::Ref<WeaponController> weaponController;
    platform::Ref<platform::GameObject> weapon;  // the model in the hand during attacks
    platform::LayerMask rayMask;
    platform::LayerMask tapMask;
    platform::Ref<platform::Transform> vision;
    platform::Ref<FieldOfView> fov;  // its radius follows the weapon's reach
    State lastState = State::Idle;
    platform::Ref<CrewMate> target;
    platform::Ref<CrewMate> tapTarget;
    platform::Ref<CrewMate> killTarget;
    platform::Ref<LootBox> lootBox;
    platform::Vector3 lastTargetPos;
    bool isPosUpdated = true;
    bool isTransporting = false;
    platform::RaycastHit raycastHit;
    float nextMoveTargetRatio = 2;
    platform::Vector2 moveDelta;
    float agentSpeed = 0;
    std::string hitTag;
    bool routeHoldsPose = false;  // a route run has the agent off and turns the imposter

    bool StageOver() const;
    void HandleTapOnTarget();
    void HandleTap();
    // The tap ray through the press the touch surface handed over this frame, if any.
    bool TapHit(platform::LayerMask mask, platform::RaycastHit& hit) const;
    std::optional<platform::Vector2> pendingTap;
    void ChaseTapped(const platform::RaycastHit& hit);
    void WalkTo(platform::Vector3 point);
    void CheckAgentState();
    void HandleTapTarget();
    void StartRunning();
    void CastAttackRay();
    void Shoot();
    // What both attacks share: the agent held, the animation, the turn, the swing's sound.
    void StartAttack(platform::Vector3 facing);
    void TouchLoot(Loot& loot);
    void HideArrow();
    // The heading the imposter faces, whether its agent stands it up or a route turns it.
    float Facing() const;
    void HoldPoseForRoute();
    void GivePoseBackToAgent();
    platform::Co CoRotate(float direction);
    platform::Co CoStartRunning(ComplexPath path, float runSpeed, float delay);
};

}  // namespace game
