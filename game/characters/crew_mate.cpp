/*
 * Drives a crewmate from set-up to death through CurrentState, which nearly every step checks
 * first so that a dead or frightened one takes no new orders. SetUp comes before StartMoving. For
 * the task loop, MoveToTask sets a destination, Update notices the arrival, StartTask fills a bar,
 * and the finished bar calls MoveToTask for the next place. Sightings from the cone and the sound
 * sphere of a dead crewmate both lead to FreakOut, which may raise the alarm and redirect the rest
 * of the crew. Die undoes what the crewmate had running and then lets its own sphere frighten
 * others.
 */
#include "game/characters/crew_mate.h"

#include <cmath>

#include "game/characters/victims.h"
#include "game/flow/constants.h"
#include "game/flow/level_controller.h"
#include "game/flow/stage_controller_3d.h"
#include "game/flow/stage_parts.h"
#include "game/scenery/camera_controller.h"
#include "game/stage_objects/trap.h"
#include "game/ui/game_ui_controller.h"
#include "game/util/held_in_range.h"
#include "game/util/utility.h"
#include "platform/core/event_log.h"
#include "platform/core/random.h"
#include "platform/tween/tween.h"
#include "platform/tween/tweens.h"

namespace game {

using platform::Transform;
using platform::Vector2;
using platform::Vector3;

namespace {

constexpr float kRouteRunAnimSpeed = 1.5f;
constexpr float kRouteWalkAnimSpeed = 2;
constexpr float kEmergencyRunAnimSpeed = 1;
constexpr float kDeathSoundGrowth = 0.2f;  // seconds for the sphere to reach its radius
constexpr int kSilentDeathsFromMap = 20;   // templates from here on make no death sound
constexpr const char* kTrembleTrigger = "Tremble";

// Keeps x and y and drops z: characters move in the x-y plane and headings are turns about z.
Vector2 Ground(Vector3 p) {
    return {p.x, p.y};
}

StageController3D* Stage() {
    return StageController3D::Instance();
}

// Without a stage the alarm counts as off.
bool AlarmOn() {
    return Stage() && Stage()->AlarmOn;
}

void SetActive(platform::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

CrewMate* CrewMateIn(const platform::Collider& collider) {
    return collider.GetComponentInParent<CrewMate>();
}

void CrewMate::SetUp(CharacterMeshData data, State currentState, CharacterAnimationState animState,
                     float direction) {
    Character::SetUp(data, currentState, animState, direction);
    if (fov) {
        // The handler holds a reference and tests it on each call, so a report that comes after
        // the crewmate is gone does nothing.
        platform::Ref<CrewMate> self = this;
        fov->OnCharacterDetect = [self](Transform& t) {
            if (self) self->OnCharacterDetect(t);
        };
    }
    // The sphere stays off while the crewmate lives; SoundDeath switches it on.
    if (deathSoundSphere) deathSoundSphere->set_enabled(false);
    currentTask = 0;
    alarmTarget = nullptr;
    if (body) body->set_localEulerAngles({-90, 0, 0});
    if (HasRoute()) {
        Transform* parent = transform()->parent();
        const float heading =
            Utility::GetAngleBetweenPos(Ground(transform()->position()),
                                        Ground((*pathMakerController->WayPoints)[1])) +
            (parent ? parent->localEulerAngles().z : 0);
        transform()->set_localEulerAngles({0, 0, heading});
    } else if (!taskPoints.empty()) {
        // The model's root lies at -90 about x for a route walker and at 0 when the agent moves
        // the character. FreakOut and MoveToEmergencyPos switch between the same two poses.
        if (body) body->set_localEulerAngles({0, 0, 0});
        if (agent) agent->set_enabled(true);
        if (anim)
            anim->PlayAnim(CharacterAnimationState::Idle, platform::Random::Range(0.8f, 1.0f));
    }
    // A facing on a whole half turn is nudged off it, as the imposter's start facing is.
    float facing = std::trunc(transform()->localEulerAngles().z);
    // The fraction is cut off first, so 180.4 becomes 180 and then 181, while 90.7 just becomes
    // 90. Zero counts as a whole half turn too and becomes 1.
    if (std::fmod(std::fabs(facing), 180.0f) == 0) facing += 1;
    transform()->set_localEulerAngles({0, 0, facing});
    isOnAlarm = false;
    SetUpIndicator();
}

// Two points are the minimum because SetUp takes its heading from the second one.
bool CrewMate::HasRoute() const {
    return pathMakerController && pathMakerController->WayPoints &&
           pathMakerController->WayPoints->size() >= 2;
}

void CrewMate::StartMoving() {
    // Struck down or frightened before play began (the imposter strikes on the home screen
    // too): neither state may turn back into walking, where a corpse would count as alive.
    if (IsDead() || IsScared()) return;
    // Without a route this only sets the state: there are no points to walk.
    MovingThing::StartMoving(
        pathMakerController ? pathMakerController->WayPoints : platform::PointArray(), moveSpeed);
    if (HasRoute() && anim) {
        if (moveType == MoveType::Run)
            anim->PlayAnim(CharacterAnimationState::Run, kRouteRunAnimSpeed);
        if (moveType == MoveType::Walk)
            anim->PlayAnim(CharacterAnimationState::Walk, kRouteWalkAnimSpeed);
    }
    if (!taskSprites.empty()) {
        HideProgressBar();
        ShowTaskIcon();
    }
    // Starts the task loop at currentTask; a crewmate without task places skips it.
    if (currentTask < static_cast<int>(taskPoints.size())) MoveToTask();
}

// Called at the start of play and again by each finished progress bar. Once currentTask is past
// the last place it changes nothing.
void CrewMate::MoveToTask() {
    if (IsDead() || currentTask >= static_cast<int>(taskPoints.size())) return;
    Transform* point = taskPoints[static_cast<size_t>(currentTask)].get();
    if (!point || !agent) return;
    agent->SetDestination(point->position());
    // Hidden also without task icons: a full bar must not ride along to the next place.
    HideProgressBar();
    ShowTaskIcon();
    SetStepDustActive(true);
    // The animation starts only on a change of state, so a crewmate already running isn't
    // restarted in mid-stride.
    if (CurrentState != State::Run) {
        CurrentState = State::Run;
        if (anim) anim->PlayAnim(CharacterAnimationState::Run, kRouteRunAnimSpeed);
    }
    // isWaitingTask is still true from the last stop and keeps Update from reporting an arrival.
    // It is cleared a frame later, so the arrival test isn't acted on in the frame that set the
    // destination.
    StartCoroutine(CoWaitForTaskTarget());
}

void CrewMate::Awake() {
    Character::Awake();
    // DropCoins creates one object per coin, so the count is checked here, before any death can
    // use it.
    coinDrop = HeldInRange(*gameObject(), "coinDrop", coinDrop, 0, Constants::MostCoins);
}

platform::Co CrewMate::CoWaitForTaskTarget() {
    co_await platform::NextFrame();
    isWaitingTask = false;
}

void CrewMate::Update() {
    // Only agent-driven movement is followed here. A frightened crewmate drops out as well,
    // because FreakOut disables its agent.
    if (!agent || !agent->enabled()) return;
    const bool arrived = agent->remainingDistance() <= agent->stoppingDistance;
    if (CurrentState != State::Run && !arrived) {
        CurrentState = State::Run;
        if (anim) anim->PlayAnim(CharacterAnimationState::Run, kRouteRunAnimSpeed);
    }
    // Both conditions make an arrival count once: OnFinishMoving leaves Run and sets
    // isWaitingTask, so standing at the place doesn't start the task again each frame.
    if (!isWaitingTask && CurrentState == State::Run && arrived) OnFinishMoving();
}

void CrewMate::OnFinishMoving() {
    CurrentState = State::Idle;
    isWaitingTask = true;
    if (anim) anim->PlayAnim(CharacterAnimationState::Idle, 1);
    StartTask();
}

// An index outside the list reads as 0, which makes both ends harmless. With durations {3, 0, 5},
// task 1 takes 3 from task 0 and task 2 takes 5. The look back is a single step: with {3, 0, 0},
// task 2 gets 0.
float CrewMate::TaskDuration(int k) const {
    auto entry = [this](int i) {
        return i >= 0 && i < static_cast<int>(taskDurations.size())
                   ? taskDurations[static_cast<size_t>(i)]
                   : 0.0f;
    };
    return entry(k) > 0 ? entry(k) : entry(k - 1);
}

void CrewMate::StartTask() {
    if (IsDead() || IsScared()) return;
    // The last place is where the crewmate stays, not a task: with three places, 0 and 1 get a
    // progress bar and 2 only the icon. The size is cast before the subtraction, so an empty list
    // gives -1 and ends here too, instead of wrapping round.
    if (currentTask >= static_cast<int>(taskPoints.size()) - 1) {
        HideProgressBar();
        if (taskSprites.empty())
            SetActive(dialogue.get(), false);
        else
            ShowTaskIcon();
        return;
    }
    SetActive(taskProgressBar.get(), true);
    SetActive(dialogue.get(), false);
    platform::Ref<platform::Image> fill = taskProgressFill;
    // The id is kept so that CancelTaskTween can stop the work before its completion moves the
    // crewmate on.
    taskFillTweenID =
        platform::Tween::Value<float>(gameObject(), 0.0f, 1.0f, TaskDuration(currentTask),
                                      [fill](float v) {
                                          if (fill) fill->set_fillAmount(v);
                                      })
            .SetEase(platform::Ease::Linear)
            .SetOnComplete([this] {
                // The count goes up first, because MoveToTask reads it to choose the next place.
                ++currentTask;
                MoveToTask();
            })
            .id();
}

void CrewMate::OnCharacterDetect(Transform& t) {
    if (IsDead() || IsScared()) return;
    platform::GameObject& seen = *t.gameObject();
    // The tag is tested before the component lookup, and a crewmate counts as a corpse only when
    // dead, so living colleagues in view cause no reaction.
    const bool corpse = seen.CompareTag(Constants::Tag::CrewMate) && [&] {
        auto* other = seen.GetComponentInParent<CrewMate>();
        return other && other->IsDead();
    }();
    const bool imposter = seen.CompareTag(Constants::Tag::Imposter);
    // A corpse is told at once (the sight frightens for good); the imposter when it comes
    // into view.
    if (corpse || (imposter && fov && !fov->SeenByCheckBefore(&t))) {
        platform::EventLog::Emit(
            "seen", {{"by", gameObject()->name}, {"what", corpse ? "corpse" : "imposter"}});
        GameUIController* ui = GameUIController::Instance();
        if (imposter && ui && Stage() && Stage()->CurrentStage == StageScreen::InGame &&
            !Stage()->IsOver)
            ui->ShowHint("dont_be_seen", "Don't let them see you");
    }
    // One crewmate notes this once per fright: FreakOut below sets Scare, and the check at the top
    // then turns later reports away.
    if (imposter && AlarmOn() && Stage()) Stage()->NoteImposterSeen();
    if (corpse || (imposter && AlarmOn())) {
        // Must be set before FreakOut, which may call Alarm, and Alarm sends nobody anywhere
        // without a target.
        alarmTarget = &t;
        FreakOut(t);
    }
}

// Serves two roles: a living crewmate looks out for traps, of which only a saw kills, and a dead
// one looks for neighbours reached by its sound sphere.
void CrewMate::OnTriggerEnter(platform::Collider& other) {
    if (!IsDead() && other.gameObject()->CompareTag(Constants::Tag::Trap)) {
        Trap* trap = TrapIn(other);
        if (trap && trap->Type == TrapType::Saw) {
            trap->PlayHitSound();
            Kill(this, "trap");
        }
        return;
    }
    // The growing sound sphere of a dead crewmate frightens the living ones it reaches.
    if (!IsDead() || !other.gameObject()->CompareTag(Constants::Tag::CrewMate)) return;
    CrewMate* neighbour = CrewMateIn(other);
    if (!neighbour || neighbour == this || neighbour->IsDead()) return;
    // The corpse becomes the neighbour's alarm target first, so if that neighbour raises the
    // alarm, the crew runs to the corpse.
    neighbour->SetAlarmTarget(transform());
    neighbour->FreakOut(*transform());
}

void CrewMate::FreakOut(Transform& target) {
    if (IsDead() || IsScared()) return;
    // The tween has to go: its completion calls MoveToTask, which refuses only the dead and would
    // set a frightened crewmate back to Run.
    CancelTaskTween();
    if (agent) agent->set_enabled(false);
    if (body) body->set_localEulerAngles({-90, 0, 0});
    HideProgressBar();
    if (dialogueAnim) dialogueAnim->SetTrigger(kTrembleTrigger);
    ShowBubble(freakSprite.get());
    if (anim) anim->PlayAnim(CharacterAnimationState::Scare, 1);
    // Set before Alarm below, whose loop over the crew includes this crewmate; MoveToEmergencyPos
    // passes it over because it is already frightened.
    CurrentState = State::Scare;
    const Vector3 position = transform()->position();
    transform()->set_localEulerAngles(
        {0, 0, Utility::GetAngleBetweenPos(Ground(position), Ground(target.position()))});
    Vector3 local = transform()->localPosition();
    transform()->set_localPosition({local.x, local.y, 0});
    // With an alarm already on, the crewmate only freezes and faces the target, and the others
    // aren't sent again.
    if (!AlarmOn()) Alarm();
}

void CrewMate::Alarm() {
    if (IsDead()) return;
    // The caller goes first, while AlarmOn can still be false, since that is when EmergencyCall
    // gives the camera and the caller's mark to whoever is calling.
    EmergencyCall();
    LevelController* level = LevelController::Instance();
    if (!level || !level->Level || !alarmTarget) return;
    const Vector3 spot = alarmTarget->position();
    // A copy: answering may change nothing in the list, but a death meanwhile could.
    std::vector<platform::Ref<platform::GameObject>> crew = level->Level->CrewMates;
    for (const auto& member : crew) {
        CrewMate* mate = member ? member->GetComponent<CrewMate>() : nullptr;
        if (!mate) continue;
        mate->MoveToEmergencyPos(spot);
        mate->EmergencyCall();
    }
}

void CrewMate::EmergencyCall() {
    // isOnAlarm limits each crewmate to one call, so the caller's second turn in Alarm's loop has
    // no effect. Die reads the same flag to decide whether there is a call to take back.
    if (IsDead() || isOnAlarm) return;
    isOnAlarm = true;
    platform::EventLog::Emit("emergency", {{"by", gameObject()->name}});
    // Tested before the stage is told of this call below, so it reflects the alarm as it was
    // before this crewmate joined.
    if (!AlarmOn()) {
        if (CameraController* camera = CameraController::Instance()) camera->SetTarget(transform());
        if (GameUIController* ui = GameUIController::Instance()) ui->MarkCaller(transform());
    }
    if (Stage()) Stage()->Alarm();
}

void CrewMate::MoveToEmergencyPos(Vector3 pos) {
    if (IsDead() || IsScared()) return;
    CancelTaskTween();
    HideProgressBar();  // the task is dropped: its bar must not run along half full
    // The stored route is dropped so that it doesn't compete with the agent, which takes over the
    // movement from here.
    wayPoints.reset();
    if (pathMakerController) pathMakerController->gameObject()->SetActive(false);
    if (agent) {
        agent->set_enabled(true);
        agent->SetDestination(pos);
    }
    if (body) body->set_localEulerAngles({0, 0, 0});
    SetStepDustActive(true);
    // A crewmate already running gets the new destination but keeps its animation and bubble.
    if (CurrentState == State::Run) return;
    if (dialogueAnim) dialogueAnim->SetTrigger(kTrembleTrigger);
    ShowBubble(freakSprite.get());
    CurrentState = State::Run;
    if (anim) anim->PlayAnim(CharacterAnimationState::Run, kEmergencyRunAnimSpeed);
}

void CrewMate::SetAttackSignActive(bool) {}

void CrewMate::Die() {
    // A second blow must not drop coins, count a kill or mute the alarm again.
    if (IsDead()) return;
    // Comes before SoundDeath, because OnTriggerEnter lets the sphere frighten neighbours only
    // when its owner is dead.
    Character::Die();
    if (osi) osi->gameObject()->SetActive(false);
    CancelTaskTween();
    if (fov) fov->gameObject()->SetActive(false);
    DropCoins();
    if (GameUIController* ui = GameUIController::Instance()) ui->ClearCallerMark(transform());
    if (isOnAlarm && Stage()) Stage()->MuteAlarm();
    if (Stage()) Stage()->UpdateKills();
    SoundDeath();
}

void CrewMate::SetUpIndicator() {
    const auto colour = static_cast<size_t>(skinController ? skinController->skin : Skin::Red);
    // A skin value beyond the list gives no icon rather than a read past its end.
    platform::Sprite* icon =
        colour < indicatorSprites.size() ? indicatorSprites[colour].get() : nullptr;
    // An indicator from an earlier SetUp is set up again, so repeated calls don't pile up marks.
    if (osi)
        osi->SetUp(transform(), icon);
    else
        osi = OffScreenIndicator::Create(indicatorTemplate.get(), transform(), icon);
}

void CrewMate::DropCoins() {
    LevelController* level = LevelController::Instance();
    StageController3D* stage = Stage();
    if (!level || level->LootPrefabs.empty() || !level->LootPrefabs[0] || !stage) return;
    for (int i = 0; i < coinDrop; ++i) {
        platform::GameObject* coin =
            platform::Instantiate(level->LootPrefabs[0].get(), transform()->parent());
        coin->transform()->set_position(transform()->position());
        const Vector3 local = coin->transform()->localPosition();
        // The upper bound of the whole-number Range is excluded, so each offset is -2, -1, 0 or 1,
        // and several coins can land on the same spot.
        const auto a = static_cast<float>(platform::Random::Range(-2, 2));
        const auto b = static_cast<float>(platform::Random::Range(-2, 2));
        coin->transform()->set_localPosition({local.x + a, local.y + b, 0});
        // The value rises by 0.1 per coin with a little randomness: 0.001 to 0.05 for the first
        // coin, 0.401 to 0.45 for the fifth.
        parts::Appear(*coin, (platform::Random::Range(0.01f, 0.5f) + static_cast<float>(i)) / 10);
        stage->ListCoinsOnStage.emplace_back(coin);
    }
}

void CrewMate::SoundDeath() {
    if (!deathSoundSphere) return;
    platform::Ref<platform::SphereCollider> sphere = deathSoundSphere;
    // The radius is zeroed before the collider is enabled, so neighbours are reached by the growth
    // and not all at once by a leftover size.
    sphere->radius = 0;
    sphere->set_enabled(true);
    const bool silent = Stage() && Stage()->GetCurrentMapIndex() >= kSilentDeathsFromMap;
    // The sound carries as far as the crewmate could see. On a silent map, or without a cone, the
    // sphere still runs its course but stays at radius 0.
    const float reach = silent || !fov ? 0.0f : fov->viewRadius;
    platform::Tween::Value<float>(gameObject(), 0.0f, reach, kDeathSoundGrowth, [sphere](float r) {
        if (sphere) sphere->radius = r;
    }).SetOnComplete([sphere] {
        if (sphere) sphere->set_enabled(false);
    });
}

void CrewMate::ShowTaskIcon() {
    if (taskSprites.empty()) return;
    // Past the end the last icon stays: with three sprites, task 5 shows index 2. The check for an
    // empty list above is needed, as size() - 1 would wrap round there.
    const size_t index =
        std::min(static_cast<size_t>(std::max(currentTask, 0)), taskSprites.size() - 1);
    ShowBubble(taskSprites[index].get());
}

void CrewMate::ShowBubble(platform::Sprite* icon) {
    if (dialogueIcon) dialogueIcon->sprite = icon;
    SetActive(dialogue.get(), true);
}

void CrewMate::HideProgressBar() {
    SetActive(taskProgressBar.get(), false);
}

// An id of 0 means there is no tween to cancel, so this can be called at any time, even twice in a
// row.
void CrewMate::CancelTaskTween() {
    if (taskFillTweenID) platform::Tweens::Cancel(taskFillTweenID);
    taskFillTweenID = 0;
}

}  // namespace game
