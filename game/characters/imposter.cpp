/*
 * Runs the player's character from touch input through movement to attacks and the end of a stage.
 * Update turns a tap or a joystick drag into a point to reach or a crewmate to chase, and
 * CheckAgentState steers the navigation agent there, while FixedUpdate casts the attack ray on its
 * own. An attack saves the state and the agent's speed, and the animation's events drive
 * OnAttackCallback until Continue restores both. Drawn routes and manhole trips switch the agent
 * off and must hand control back to it. SetUp has to come first, since it hooks up those events
 * and records the agent's normal speed.
 */
#include "game/characters/imposter.h"

#include "game/characters/bullet.h"
#include "game/characters/victims.h"
#include "game/economy/shop_item_data.h"
#include "game/flow/constants.h"
#include "game/flow/flow_services.h"
#include "game/flow/global_controller.h"
#include "game/flow/level_controller.h"
#include "game/flow/single_stage_controller.h"
#include "game/flow/stage_controller_3d.h"
#include "game/flow/vibration.h"
#include "game/scenery/camera_controller.h"
#include "game/stage_objects/loot_box.h"
#include "game/stage_objects/manhole.h"
#include "game/stage_objects/trap.h"
#include "game/util/utility.h"
#include "platform/core/event_log.h"
#include "platform/core/random.h"
#include "platform/math/mathf.h"
#include "platform/nav/nav_mesh.h"
#include "platform/tween/tween.h"
#include "platform/tween/tweens.h"

namespace game {

using platform::Vector2;
using platform::Vector3;

namespace {

constexpr float kRunAnimSpeed = 1.75f;
constexpr float kAttackAnimSpeed = 1.5f;
constexpr float kWeaponShowScale = 1.1f;
constexpr float kWeaponTweenDuration = 0.2f;
constexpr float kArrowFadeDelay = 1;
constexpr float kArrowFadeDuration = 0.5f;
constexpr float kShotSoundDelay = 0.1f;
constexpr float kTapRayLength = 9999;

// The names must match the animator's triggers, as StartAttack passes them on unchanged. The
// return after the switch covers a value outside the four cases.
const char* AttackTrigger(WeaponAttackType type) {
    switch (type) {
        case WeaponAttackType::Slash:
            return "Slash";
        case WeaponAttackType::Chop:
            return "Chop";
        case WeaponAttackType::ShootLight:
            return "ShootLight";
        case WeaponAttackType::ShootHeavy:
            return "ShootHeavy";
    }
    return "Slash";
}

// With no GlobalController the answer is false, so the imposter falls back to tap control.
bool UsingJoystick() {
    GlobalController* global = GlobalController::Instance();
    return global && global->IsUsingJoystick;
}

// Depth is left out because the ground is the XY plane: (0, 0, 0) and (3, 4, 10) are 5 apart.
float GroundDistance(Vector3 a, Vector3 b) {
    return Vector2::Distance({a.x, a.y}, {b.x, b.y});
}

}  // namespace

void Imposter::Awake() {
    if (!skinController) skinController = GetComponent<SkinController>();
    if (!weaponController) weaponController = GetComponent<WeaponController>();
    // A stage places it by a turn about the vertical alone, which lays it on the ground.
    FaceLocalHeading(LocalHeading());
}

// Relative to the parent, unlike Facing(), which reads the world rotation.
float Imposter::LocalHeading() const {
    return platform::NavMeshAgent::HeadingOf(transform()->localRotation());
}

void Imposter::FaceLocalHeading(float heading) {
    transform()->set_localRotation(platform::NavMeshAgent::UprightRotation(heading));
}

// Only x and y are held to the walkable surface, so a blocked step ends where the surface lets it
// and still takes its depth from `to`.
Vector3 Imposter::StepEnd(Vector3 from, Vector3 to) const {
    const Vector3 reached =
        platform::NavMesh::MoveAlongSurface(from, to, platform::NavMeshAgent::kPlacementRange);
    return {reached.x, reached.y, to.z};  // the route's own depth
}

// Looks the component up on first use, so it works before Awake has run. It can still return null,
// and callers check for that.
WeaponController* Imposter::Weapon() {
    if (!weaponController) weaponController = GetComponent<WeaponController>();
    return weaponController.get();
}

// Without a stage controller nothing counts as over, and input stays enabled.
bool Imposter::StageOver() const {
    StageController3D* stage = StageController3D::Instance();
    return stage && stage->IsOver;
}

// Set-up and reset.

void Imposter::SetUp(CharacterMeshData data, State currentState, CharacterAnimationState animState,
                     float direction) {
    Character::SetUp(data, currentState, animState, direction);
    CurrentState = currentState;
    // Gravity and forces are kept off the body because the agent or a route moves it.
    if (rigid) {
        rigid->useGravity = false;
        rigid->isKinematic = true;
    }
    SetStepDustActive(false);
    PlayAnim(animState, 1);
    StartCoroutine(CoRotate(direction));
    // A template may keep an event controller outside this object, where it can outlive it.
    platform::Ref<Imposter> self = this;
    // The callbacks hold a Ref instead of a bare `this`, so an event that fires after the imposter
    // is gone finds `self` empty and does nothing.
    for (auto& controller : animEventControllers)
        if (controller)
            controller->EventCallback = [self](int state) {
                if (self) self->OnAttackCallback(state);
            };
    lastPos = transform()->position();
    // The normal walking speed, read before any attack sets the agent's speed to 0. HandleJoystick
    // restores the agent from it.
    if (agent) agentSpeed = agent->speed;
    if (weapon) weapon->SetActive(false);
}

// `direction` counts half turns: 0 gives a heading of 1 degree, 0.5 gives 91 and 1 gives 181.
// Waiting for the end of the frame lets this turn come after whatever the frame's updates do to
// the rotation.
platform::Co Imposter::CoRotate(float direction) {
    co_await platform::EndOfFrame();
    FaceLocalHeading(direction * 180 + 1);
}

void Imposter::ResetStates() {
    Character::ResetStates();
    CurrentState = State::Idle;
    if (hitBox) hitBox->set_enabled(true);
    if (rigid) {
        rigid->useGravity = false;
        rigid->isKinematic = true;
        rigid->set_angularVelocity({});
        rigid->set_velocity({});
    }
    FaceLocalHeading(0);
}

void Imposter::SetSkinOrWeapon(const ShopItemData& data) {
    if (!skinController) skinController = GetComponent<SkinController>();
    if (data.Type == ItemType::Weapon) {
        if (WeaponController* w = Weapon()) {
            w->SetData(data);
            // The drawn cone and the attack ray both use the weapon's Range, so a weapon change
            // has to update the radius here.
            if (fov) fov->viewRadius = w->Range;
        }
    } else if (skinController) {
        skinController->SetData(data);
    }
}

// The per-frame step: input, then the agent.

void Imposter::Update() {
    if (!IsDead() && !StageOver()) {
        if (UsingJoystick()) {
            // The point is rebuilt from the current position each frame, so it stays ahead of the
            // imposter for as long as the drag lasts. With the default ratio of 2, a delta of
            // (0.5, 1) puts it (1, 2) away.
            lastTargetPos = transform()->position() + Vector3(moveDelta.x, moveDelta.y, 0);
            HandleTapOnTarget();
        } else {
            HandleTap();
        }
    }
    // Cleared even when the imposter is dead or the stage is over, so an unused tap is dropped and
    // not acted on in a later frame.
    pendingTap.reset();
    CheckAgentState();
    PlaySteps();
}

// Only one tap is kept: a second one before the next Update replaces the first.
void Imposter::Tap(Vector2 screenPoint) {
    // Hidden in a manhole it has no update to take the tap in, and a later one must not.
    if (isActiveAndEnabled()) pendingTap = screenPoint;
}

void Imposter::PlaySteps() {
    const Vector3 at = transform()->position();
    const float moved = (at - lastStepPos).magnitude();
    // Recorded in every state, so ground covered while not running is never counted toward a
    // stride.
    lastStepPos = at;
    if (CurrentState != State::Run) {
        strideLeft = 0;  // the first step of the next run sounds at once
        return;
    }
    // With the default stepLength of 1.2 and 0.5 moved per frame, the first running frame sounds a
    // step, then strideLeft goes 0.7, 0.2, -0.3 and the next step sounds. The 0.3 overshoot is
    // dropped, not carried over.
    strideLeft -= moved;
    if (strideLeft > 0) return;
    sound::PlaySingle(sfxStep.get(), 1, false, 1);
    strideLeft = stepLength;
}

// `hit` is meaningful only when this returns true. No tap, a finished stage or a missing camera
// all give false.
bool Imposter::TapHit(platform::LayerMask mask, platform::RaycastHit& hit) const {
    if (!pendingTap || StageOver()) return false;
    CameraController* cameras = CameraController::Instance();
    if (!cameras || !cameras->CamMain) return false;
    const platform::Ray ray = cameras->CamMain->ScreenPointToRay({pendingTap->x, pendingTap->y, 0});
    return platform::Physics::Raycast(ray, hit, kTapRayLength, mask);
}

void Imposter::ChaseTapped(const platform::RaycastHit& hit) {
    tapTarget = hit.collider ? CrewMateIn(*hit.collider) : nullptr;
    if (tapTarget && !tapTarget->IsDead()) target = tapTarget;
}

// Clearing isPosUpdated tells HandleTapTarget() there is a point still to reach. The tapped
// crewmate has to be dropped too, because a chase takes precedence over a point.
void Imposter::WalkTo(Vector3 point) {
    lastTargetPos = point;
    isPosUpdated = false;
    tapTarget = nullptr;
}

// The joystick does the walking in this mode, so a tap counts only on a crewmate's tap box or a
// manhole; taps on anything else are ignored.
void Imposter::HandleTapOnTarget() {
    platform::RaycastHit hit;
    if (!TapHit(rayMask, hit)) return;
    if (hit.collider->CompareTag(Constants::Tag::CrewMateTapBox)) {
        ChaseTapped(hit);
    } else if (hit.collider->CompareTag(Constants::Tag::Manhole)) {
        // The walk is set first and Transport may then replace it: a trip that begins goes through
        // OnRelease, which cancels the pending point unless a route holds the pose.
        WalkTo(hit.point);
        Transport(ManholeIn(*hit.collider));
    }
}

// In tap mode a hit on a crewmate's body or tap box starts a chase, and any other hit becomes the
// point to walk to.
void Imposter::HandleTap() {
    platform::RaycastHit hit;
    if (!TapHit(tapMask, hit)) return;
    if (hit.collider->CompareTag(Constants::Tag::CrewMate) ||
        hit.collider->CompareTag(Constants::Tag::CrewMateTapBox)) {
        ChaseTapped(hit);
    } else {
        WalkTo(hit.point);
    }
}

void Imposter::HandleTapTarget(CrewMate* tapped) {
    if (tapped && !tapped->IsDead()) target = tapped;
}

// Does nothing while the agent is off, as on a drawn route or a manhole trip, since an agent that
// is off has no route of its own to judge.
void Imposter::CheckAgentState() {
    if (!agent || !agent->enabled()) return;
    if (CurrentState == State::Run && agent->remainingDistance() <= agent->stoppingDistance) {
        // Reached: the point calls the imposter back no more when something moves it off.
        isPosUpdated = true;
        // tapTarget survives the arrival, so if the crewmate moves away the next frame takes up
        // the chase again.
        OnFinishMoving();
        return;
    }
    // No new destination is given during an attack; the state returns through Continue.
    if (CurrentState != State::Attack) HandleTapTarget();
}

void Imposter::HandleTapTarget() {
    if (tapTarget) {
        lastTargetPos = tapTarget->transform()->position();
        // Set again every frame because the crewmate may be walking.
        agent->SetDestination(lastTargetPos);
        if (agent->remainingDistance() > agent->stoppingDistance && !StageOver()) StartRunning();
        return;
    }
    if (isPosUpdated) return;
    // A point within the stopping distance counts as reached, so a very small drag does not start
    // a run that would end at once.
    if (GroundDistance(transform()->position(), lastTargetPos) > agent->stoppingDistance &&
        !StageOver()) {
        agent->SetDestination(lastTargetPos);
        StartRunning();
    }
}

void Imposter::HideArrow() {
    if (!pointerArrow) return;
    // The fade-in started by OnFinishMoving may still be waiting out its delay. Without the cancel
    // it would bring the arrow back in the middle of a run.
    platform::Tweens::Cancel(pointerArrow->gameObject());
    pointerArrow->color = {1, 1, 1, 0};
}

void Imposter::StartRunning() {
    HideArrow();
    SetStepDustActive(true);
    // Called on every frame of a run, so the check keeps the clip from being restarted each time.
    if (CurrentState != State::Run) {
        CurrentState = State::Run;
        PlayAnim(CharacterAnimationState::Run, kRunAnimSpeed);
    }
}

void Imposter::OnFinishMoving() {
    // Comes first so that a finished route returns the agent before the imposter is put to rest.
    // It does nothing when no route held the pose.
    GivePoseBackToAgent();
    CurrentState = State::Idle;
    lastState = State::Idle;
    PlayAnim(CharacterAnimationState::IdleKnife, 1);
    // The arrow is fully visible again 1.5 seconds after the stop: a 1 second delay, then a 0.5
    // second fade. HideArrow cancels it if a run begins sooner.
    if (pointerArrow)
        platform::Tween::Alpha(pointerArrow->gameObject(), 1, kArrowFadeDuration)
            .SetDelay(kArrowFadeDelay);
}

// The joystick.

void Imposter::HandleJoystick(Vector2 delta) {
    // A drag is ignored while the agent is off, so it cannot break into a route or a manhole trip.
    if (StageOver() || !agent || !agent->enabled()) return;
    isPosUpdated = false;
    // Taking the stick ends any chase, which would otherwise keep overriding the drag's point.
    tapTarget = nullptr;
    moveDelta = delta * nextMoveTargetRatio;
    agent->speed = agentSpeed;
}

void Imposter::OnRelease() {
    if (routeHoldsPose) return;  // the drag never reached it either
    if (CurrentState == State::Run && agent && agent->enabled()) {
        moveDelta = {0, 0};
        // Its own position as the destination stops the agent where it stands.
        agent->SetDestination(transform()->position());
        OnFinishMoving();
    }
    // Also matters when the finger lifts during an attack, where the branch above is skipped:
    // Continue then returns to standing instead of resuming the run.
    lastState = State::Idle;
    isPosUpdated = true;
    speed = 0;
    lastTargetPos = transform()->position();
}

// Every physics step.

void Imposter::KeepMoving() {
    MovingThing::KeepMoving();
    if (platform::ParticleSystem::MainModule* dust = eStepDustMain()) {
        // Particle rotation is in radians and runs opposite to the heading: 90 degrees gives about
        // -1.57. The random 0.1 either way keeps the puffs from looking identical.
        const float heading = Facing() * -platform::Mathf::Deg2Rad;
        dust->startRotation = heading + platform::Random::Range(-0.1f, 0.1f);
    }
}

void Imposter::FixedUpdate() {
    CastAttackRay();
}

void Imposter::CastAttackRay() {
    if (IsDead() || !vision) return;
    // Weapon() fills weaponController if it was empty, so the member can be read directly after
    // it. With no weapon the range is 0 and no ray is cast.
    const float range = Weapon() ? weaponController->Range : 0;
    // Both results are cleared before the cast, so they never describe a hit from an earlier step.
    hitTag.clear();
    raycastHit = {};
    if (range > 0 && platform::Physics::Raycast(vision->position(), vision->forward(), raycastHit,
                                                range, rayMask)) {
        hitTag = raycastHit.collider->gameObject()->tag;
        if (hitTag == Constants::Tag::CrewMate || hitTag == Constants::Tag::CrewMateTapBox) {
            CrewMate* victim = CrewMateIn(*raycastHit.collider);
            if (victim && !victim->IsDead() && CurrentState != State::Attack) Attack(victim);
        } else if (hitTag == Constants::Tag::LootBox && CurrentState != State::Attack) {
            // The collider may sit on a child of the box, hence the search upward. If no box is
            // found, Attack returns on the null.
            Attack(raycastHit.collider->GetComponentInParent<LootBox>());
        }
    }
    // lastPos stays the route step's own: the vision point sits ahead of the feet, and a turn
    // taken from it would swing a route walker's facing to and fro.
}

// The attack.

void Imposter::Attack(CrewMate* victim) {
    if (CurrentState == State::Attack || !victim || victim->IsDead()) return;
    if (weapon) {
        // Shrunk to nothing before StartAttack shows it, so the weapon grows into the hand instead
        // of appearing at full size for a moment.
        weapon->transform()->set_localScale({0, 0, 0});
        platform::Tween::Scale(weapon.get(), Vector3::one() * kWeaponShowScale,
                               kWeaponTweenDuration);
    }
    // Kept for the animation's events, which come later: the blow, the shot's aim and a heavy
    // shell's landing all read it.
    killTarget = victim;
    StartAttack(victim->transform()->position());
}

// A box gets the blow without the weapon's grow-in, and leaves the kill target as it was.
void Imposter::Attack(LootBox* box) {
    if (CurrentState == State::Attack || !box) return;
    lootBox = box;
    StartAttack(box->transform()->position());
}

void Imposter::StartAttack(Vector3 facing) {
    // A speed of 0 is not saved, as it would overwrite the walking speed Continue has to give
    // back.
    if (agent && agent->speed != 0) {
        speed = agent->speed;
        agent->speed = 0;
    }
    // Must be read before CurrentState changes, because Continue returns to it.
    lastState = CurrentState;
    CurrentState = State::Attack;
    if (weapon) weapon->SetActive(true);
    WeaponController* w = Weapon();
    const WeaponAttackType type = w ? w->AttackType : WeaponAttackType::Slash;
    if (charAnim) charAnim->TriggerAnim(AttackTrigger(type), kAttackAnimSpeed);
    ShowAttackAnim(AttackTrigger(type), kAttackAnimSpeed);
    const Vector3 from = transform()->position();
    FaceLocalHeading(Utility::GetAngleBetweenPos({from.x, from.y}, {facing.x, facing.y}));
    // Only swings sound here. Shooting weapons are heard from Shoot, when the animation reaches
    // the shot.
    if (w && (type == WeaponAttackType::Slash || type == WeaponAttackType::Chop))
        sound::PlaySingle(w->SfxAttack(), 1, false, 1);
}

// Called by the animation's event controllers with the event's number; numbers other than 0, 1 and
// 2 are ignored.
void Imposter::OnAttackCallback(int state) {
    switch (state) {
        case 0:
            if (killTarget || lootBox) sound::PlaySingle(sfxBlow.get(), 1, false, 1);
            Kill(killTarget.get(), "imposter");
            if (LootBox* box = lootBox.get()) {
                // Forgotten before OnHit runs, so a later blow cannot strike the same box again.
                lootBox = nullptr;
                box->OnHit();
            }
            break;
        case 1:
            if (weapon) {
                // Stops the grow-in if it is still running, so that two tweens do not pull the
                // scale in opposite directions.
                platform::Tweens::Cancel(weapon.get());
                platform::Tween::Scale(weapon.get(), {0, 0, 0}, kWeaponTweenDuration);
            }
            Continue();
            break;
        case 2:
            Shoot();
            break;
        default:
            break;
    }
}

void Imposter::Shoot() {
    WeaponController* w = Weapon();
    if (!w) return;
    if (w->eShot) {
        w->eShot->Play();
        sound::PlaySingleDelay(w->SfxAttack(), kShotSoundDelay, 0, 1, false, 1);
    }
    // A weapon without a bullet or a muzzle fires no projectile, though its flash and sound above
    // still play.
    if (!w->Bullet || !w->Muzzle) return;
    // Made under the imposter's parent, so the bullet does not move or turn with the shooter.
    auto* copy = platform::Instantiate(w->Bullet.get(), transform()->parent());
    copy->transform()->set_localScale({0, 0, 0});
    copy->transform()->set_position(w->Muzzle->position());
    copy->transform()->set_localRotation(platform::Quaternion::identity());
    copy->gameObject()->SetActive(true);
    Vector3 aim = transform()->position() + transform()->up();  // nobody to aim at: ahead
    if (CrewMate* victim = killTarget.get()) {
        // Heavy shells go for the spot the victim stands on. Others go for its HitPoint, or for
        // that same spot when it has none.
        aim = copy->IsHeavy || !victim->HitPoint ? victim->transform()->position()
                                                 : victim->HitPoint->position();
    }
    // The shell may land after its shooter is gone.
    platform::Ref<Imposter> self = this;
    platform::Ref<Bullet> shot = copy;
    copy->Activate(aim, [self, shot] {
        if (self) self->OnBulletHitGround(shot.get());
    });
}

// Only a heavy shell kills on landing. It strikes whoever is killTarget at that moment, which is
// looked up now and not stored with the shot.
void Imposter::OnBulletHitGround(Bullet* bullet) {
    if (bullet && bullet->IsHeavy) Kill(killTarget.get(), "bullet");
}

void Imposter::Continue() {
    CurrentState = lastState;
    // An attack made on a route goes back to that route, which must keep the pose; in other states
    // the agent takes it back.
    if (CurrentState != State::MoveByPath) GivePoseBackToAgent();
    if (lastState == State::Idle) PlayAnim(CharacterAnimationState::Idle, 1);
    // Back on a route it runs too: the attack's clip falls back to standing with the knife.
    if (lastState == State::Run || lastState == State::MoveByPath)
        PlayAnim(CharacterAnimationState::Run, kRunAnimSpeed);
    // Undoes the zero speed set by StartAttack.
    if (agent) agent->speed = speed;
    // The tapped crewmate was the one attacked, so the chase is over. The destination is moved to
    // the imposter's own position, or the agent would go on toward the victim. A chase after a
    // different crewmate continues.
    if (tapTarget && tapTarget == killTarget) {
        lastTargetPos = transform()->position();
        if (agent && agent->enabled()) agent->SetDestination(lastTargetPos);
        tapTarget = nullptr;
        killTarget = nullptr;
    }
}

// Paths, manholes, the end.

void Imposter::StartRunningDelay(ComplexPath path, float runSpeed, float delay) {
    StartCoroutine("CoStartRunning", CoStartRunning(std::move(path), runSpeed, delay));
}

// The path is taken by value because the coroutine outlives the call that started it; a reference
// could dangle by the end of the wait.
platform::Co Imposter::CoStartRunning(ComplexPath path, float runSpeed, float delay) {
    co_await platform::Wait(delay);
    StartMoving(path, runSpeed);
}

void Imposter::StartMoving(const ComplexPath& path, float newSpeed) {
    currentSpeed_ = newSpeed;
    ComplexPath run = path;
    if (CurrentState == State::Idle) {
        const Vector3 here = transform()->position();
        // A drawing with one point or none gives no line to run along, so a random point close by
        // is added before the imposter's own position.
        if (run.OriginalPoints && run.OriginalPoints->size() <= 1) {
            const auto a = static_cast<float>(platform::Random::Range(-1, 1));
            const auto b = static_cast<float>(platform::Random::Range(-1, 1));
            run.AddPointToVertex(here + Vector3(a, b, 0));
        }
        run.AddPointToVertex(here);
    }
    // A path with Vertex data runs in its smoothed form; otherwise its plain list of points is
    // used.
    if (run.Vertex)
        MovingThing::StartMoving(run, newSpeed);
    else
        MovingThing::StartMoving(run.tempArray, newSpeed);
    HoldPoseForRoute();
    SetStepDustActive(true);
    PlayAnim(CharacterAnimationState::Run, kRunAnimSpeed);
}

float Imposter::Facing() const {
    return platform::NavMeshAgent::HeadingOf(transform()->rotation());
}

// An enabled agent writes its own pose over every turn the route makes, so the route takes the
// pose over: the agent leaves, and the route turns the imposter about the vertical, upright as
// the agent held it. The arrow under it is hidden while it runs.
void Imposter::HoldPoseForRoute() {
    // A new route may start while another is running; the agent is off already and the arrow
    // hidden.
    if (routeHoldsPose) return;
    if (agent) agent->set_enabled(false);
    HideArrow();
    routeHoldsPose = true;
}

// Off the route the agent walks the imposter again, facing where the route left it.
void Imposter::GivePoseBackToAgent() {
    if (!routeHoldsPose) return;
    routeHoldsPose = false;
    // A dead imposter's agent stays off. A living one gets its own position as destination, so the
    // agent does not set out for a point from before the route.
    if (agent && !IsDead()) {
        agent->set_enabled(true);
        agent->SetDestination(transform()->position());
    }
}

void Imposter::Jump(const std::string& trigger) {
    if (anim) anim->TriggerAnim(trigger, 1);
}

void Imposter::Transport(Manhole* manhole) {
    // isTransporting also covers the slide toward the hatch, so a second tap during it cannot
    // start another trip.
    if (!manhole || manhole->IsBusy || isTransporting) return;
    isTransporting = true;
    // Must come before the agent is switched off, because OnRelease stops a run only through an
    // enabled agent.
    OnRelease();
    if (agent) agent->set_enabled(false);
    manhole->OpenGate();
    Jump("Jump Down");
    const Vector3 here = transform()->position(), at = manhole->transform()->position();
    platform::Ref<Imposter> self = this;
    platform::Ref<Manhole> hatch = manhole;
    // Slides over the hatch in 0.2 seconds, keeping its own depth. Both Refs are checked on
    // arrival, as either object may be gone by then.
    platform::Tween::Move(gameObject(), {at.x, at.y, here.z}, 0.2f).SetOnComplete([self, hatch] {
        if (!self) return;
        // With the hatch gone nobody would report the trip's end, so it is finished here;
        // otherwise the agent would stay off and every later trip would be refused.
        if (!hatch) {
            self->OnTransportFinish();
            return;
        }
        hatch->Transport(self->transform(), [self] {
            if (self) self->OnTransportFinish();
        });
    });
}

void Imposter::OnTransportFinish() {
    if (agent) {
        agent->set_enabled(true);
        // The agent starts again from wherever the trip left the imposter, with no old destination
        // to walk back to.
        agent->SetDestination(transform()->position());
    }
    isTransporting = false;
}

// Sets State::Die itself instead of calling Die(), so the imposter stands trembling with its
// dialogue shown, and the stage is not ended from here.
void Imposter::GetCaught() {
    if (IsDead()) return;
    if (agent) agent->speed = 0;
    CurrentState = State::Die;
    if (dialogue) dialogue->SetActive(true);
    if (dialogueAnim) dialogueAnim->SetTrigger("Tremble");
    PlayAnim(CharacterAnimationState::IdleSad, 1);
    HideArrow();
    platform::EventLog::Emit("caught", {{"name", gameObject()->name}});
    Vibrate(Vibration::Caught);
}

void Imposter::Die() {
    if (IsDead()) return;  // caught, or killed already
    Character::Die();
    HideArrow();
    if (fov) fov->gameObject()->SetActive(false);  // a corpse reaches nobody
    platform::EventLog::Emit("imposter_died", {{"name", gameObject()->name}});
    // Comes last, so the death is complete and logged before the stage ends.
    if (StageController3D* stage = StageController3D::Instance()) stage->End();
}

// Contacts.

void Imposter::TouchLoot(Loot& loot) {
    platform::Ref<Imposter> self = this;
    // The loot flies to where the imposter stood at the touch and is collected only when the
    // flight's callback runs, provided the imposter and the stage still exist.
    loot.FlyTo(transform()->position(), [self](Loot* collected) {
        StageController3D* stage = StageController3D::Instance();
        if (self && stage && collected) stage->CollectLoot(collected->gameObject());
    });
}

void Imposter::OnTriggerEnter(platform::Collider& other) {
    if (IsDead()) return;  // dead or caught, it takes nothing and sets nothing off
    if (other.CompareTag(Constants::Tag::Loot)) {
        if (Loot* loot = LootIn(other)) TouchLoot(*loot);
    }
    if (other.CompareTag(Constants::Tag::Trap)) {
        Trap* trap = TrapIn(other);
        if (trap && trap->Type == TrapType::Saw) {
            trap->PlayHitSound();
            // The reason has to be noted before Die, which ends the stage.
            if (StageController3D* stage = StageController3D::Instance())
                stage->NoteFailReason(FailReason::Saw);
            Die();
            return;
        }
        LevelController* level = LevelController::Instance();
        if (trap && trap->Type == TrapType::Camera) trap->PlayHitSound();
        if (trap && trap->Type == TrapType::Camera)
            if (StageController3D* stage = StageController3D::Instance()) stage->NoteImposterSeen();
        if (trap && trap->Type == TrapType::Camera && level && level->Level) {
            // Iterates over a copy of the list, so the loop holds even if sending a crewmate off
            // changes the level's own list. Each one is sent to where the imposter is now.
            const std::vector<platform::Ref<platform::GameObject>> crew = level->Level->CrewMates;
            for (const auto& member : crew)
                if (CrewMate* mate = member ? member->GetComponent<CrewMate>() : nullptr)
                    mate->MoveToEmergencyPos(transform()->position());
        }
    }
    if (other.CompareTag(Constants::Tag::CrewMate)) {
        CrewMate* crewMate = CrewMateIn(other);
        if (crewMate && !crewMate->IsDead()) crewMate->SetAttackSignActive(true);
    }
    if (other.CompareTag(Constants::Tag::Manhole)) {
        Manhole* manhole = ManholeIn(other);
        if (manhole && !manhole->IsBusy) manhole->SetHideSignActive(true);
    }
}

// The signs are hidden without asking whether the crewmate has died or the manhole has become busy
// since, so a sign shown on entry does not linger.
void Imposter::OnTriggerExit(platform::Collider& other) {
    if (IsDead()) return;
    if (other.CompareTag(Constants::Tag::CrewMate)) {
        if (CrewMate* crewMate = CrewMateIn(other)) crewMate->SetAttackSignActive(false);
    }
    if (other.CompareTag(Constants::Tag::Manhole)) {
        if (Manhole* manhole = ManholeIn(other)) manhole->SetHideSignActive(false);
    }
}

}  // namespace game
