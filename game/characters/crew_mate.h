#pragma once
#include <vector>

#include "game/characters/character.h"
#include "game/characters/field_of_view.h"
#include "game/characters/skin_controller.h"
#include "game/scenery/off_screen_indicator.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"

namespace game {

// The imposter's victim. It walks its stored route, or goes from task place to task place and
// works at each with a progress bar. Its cone reports what it sees: a corpse (or, during an
// alarm, the imposter) frightens it for good and raises the alarm, which sends every crewmate
// running to the spot and makes each answer the emergency call. Its death drops coins, counts
// as a kill, takes back its emergency call and briefly grows a sound sphere that frightens the
// crewmates near it.
class CrewMate : public Character {
public:
    float moveSpeed = 5;
    int coinDrop = 5;
    std::vector<platform::Ref<platform::Transform>> taskPoints;
    std::vector<float> taskDurations;  // seconds; 0 reuses the one before
    std::vector<platform::Ref<platform::Sprite>> taskSprites;
    std::vector<platform::Ref<platform::Sprite>> indicatorSprites;  // by `Skin` value
    platform::Ref<platform::Sprite> freakSprite;
    platform::Ref<platform::GameObject> taskProgressBar;
    platform::Ref<platform::Image> taskProgressFill;
    int currentTask = 0;
    platform::Ref<FieldOfView> fov;
    platform::Ref<SkinController> skinController;
    platform::Ref<OffScreenIndicator> indicatorTemplate;
    platform::Ref<platform::SphereCollider> deathSoundSphere;

    template <class V>
    void Fields(V& v) {
        Character::Fields(v);
        v("moveSpeed", moveSpeed);
        v("coinDrop", coinDrop);
        v("taskPoints", taskPoints);
        v("taskDurations", taskDurations);
        v("taskSprites", taskSprites);
        v("indicatorSprites", indicatorSprites);
        v("freakSprite", freakSprite);
        v("taskProgressBar", taskProgressBar);
        v("taskProgressFill", taskProgressFill);
        v("currentTask", currentTask);
        v("fov", fov);
        v("skinController", skinController);
        v("indicatorTemplate", indicatorTemplate);
        v("deathSoundSphere", deathSoundSphere);
    }

    // Stage calls.
    void SetUp(CharacterMeshData data, State currentState, CharacterAnimationState animState,
               float direction) override;
    using Character::StartMoving;
    void StartMoving();
    void OnFinishMoving() override;
    void Die() override;

    // What the cone saw, and what the imposter and the traps ask.
    void OnCharacterDetect(platform::Transform& t);
    void MoveToEmergencyPos(platform::Vector3 pos);
    void SetAttackSignActive(bool isActive);

    void FreakOut(platform::Transform& target);
    void Alarm();
    void EmergencyCall();
    void MoveToTask();
    void StartTask();
    void SetAlarmTarget(platform::Transform* t) { alarmTarget = t; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;

    bool IsScared() const { return CurrentState == State::Scare; }
    bool IsOnAlarm() const { return isOnAlarm; }
    OffScreenIndicator* Indicator() const { return osi.get(); }
    // Seconds spent at task `k`: its own entry when positive, else the one before.
    float TaskDuration(int k) const;

private:
    platform::Co CoWaitForTaskTarget();
    bool HasRoute() const;
    void ShowTaskIcon();
    void ShowBubble(platform::Sprite* icon);
    void HideProgressBar();
    void CancelTaskTween();
    void DropCoins();
    void SoundDeath();
    void SetUpIndicator();

    int taskFillTweenID = 0;
    bool isWaitingTask = true;
    platform::Ref<platform::Transform> alarmTarget;
    bool isOnAlarm = false;
    platform::Ref<OffScreenIndicator> osi;  // its mark at the screen's edge
};

// The crewmate a collider belongs to (its own object or a parent); none for anyone else.
CrewMate* CrewMateIn(const platform::Collider& collider);

}  // namespace game
