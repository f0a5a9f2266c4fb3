#pragma once
#include <string>
#include <vector>

#include "game/flow/enums.h"
#include "game/flow/level_controller.h"
#include "game/ui/game_ui_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/math/vector3.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace game {

class ShopItemData;

// What made a level fail, for the line its result screen shows.
enum class FailReason { None, Seen, Saw, Laser, TimeUp };
// "You were seen", "A saw got you", ...; empty for None.
const char* FailReasonLine(FailReason reason);

// The life of one level in the game scene: from the scene's creation through loading the
// stage, the home screen, play, the alarm and the end of the level to the result screen, and
// on to the next level by reloading the scene. One instance per scene load.
class StageController3D : public platform::Behaviour {
public:
    static StageController3D* Instance() { return instance.get(); }

    // Settings.
    platform::Ref<GameUIController> gameUI;
    platform::Ref<LevelController> levelController;
    int releaseLevelsCount = 1;
    float alarmDuration = 3;
    float firstTutDelay = 2;
    float CharacterDelay = 0.5f;
    platform::Ref<platform::ParticleSystem> eVictory;
    platform::Ref<platform::AudioClip> sfxAlarm;
    platform::Ref<platform::AudioClip> sfxWin;
    platform::Ref<platform::AudioClip> sfxLose;  // a failed level's result screen
    std::vector<platform::Ref<platform::AudioClip>> bgm;
    platform::Ref<platform::GameObject> goalPointNotice;
    platform::Ref<platform::GameObject> tutHand;
    std::vector<platform::Ref<platform::Material>> lightBgMaterials;
    std::vector<platform::Ref<platform::Material>> darkBgMaterials;
    std::vector<platform::Ref<platform::MeshRenderer>> bgMeshRenderers;
    std::vector<platform::Vector3> floorMaterialUVRatios;

    // Run-time state, read by the stage's parts.
    int currentLevel = 1;  // shown to the player
    int mapIndex = 0;      // the template in play
    int numKills = 0;
    int numCoin = 0;
    State CurrentState = State::Idle;
    StageScreen CurrentStage = StageScreen::Home;
    bool IsOver = false;
    bool AlarmOn = false;
    // Coins dropped during play that nobody has collected yet.
    std::vector<platform::Ref<platform::GameObject>> ListCoinsOnStage;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("gameUI", gameUI);
        v("levelController", levelController);
        v("releaseLevelsCount", releaseLevelsCount);
        v("alarmDuration", alarmDuration);
        v("firstTutDelay", firstTutDelay);
        v("CharacterDelay", CharacterDelay);
        v("eVictory", eVictory);
        v("sfxAlarm", sfxAlarm);
        v("sfxWin", sfxWin);
        v("sfxLose", sfxLose);
        v("bgm", bgm);
        v("goalPointNotice", goalPointNotice);
        v("tutHand", tutHand);
        v("lightBgMaterials", lightBgMaterials);
        v("darkBgMaterials", darkBgMaterials);
        v("bgMeshRenderers", bgMeshRenderers);
        v("floorMaterialUVRatios", floorMaterialUVRatios);
    }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;       // the alarm sound's rise, developer keys
    void FixedUpdate() override;  // the one driver of route movement

    SingleStageController* Stage() const;

    // Play.
    void StartLevel();
    void HideTut();
    void UpdateKills();
    void CollectLoot(platform::GameObject* loot);
    void Alarm();
    void MuteAlarm();
    // The first fail reason noted in a level is the one the result screen gives.
    void NoteFailReason(FailReason reason);
    // A crewmate or a camera had the imposter in sight: an alarm that runs out now fails the
    // level as "seen" rather than as time running out.
    void NoteImposterSeen() { imposterSeen = true; }
    FailReason GetFailReason() const { return failReason; }
    // The single way a level ends; later calls in the same level do nothing.
    void End();
    int GetCurrentProgressStars(float amount) const;
    void SetCharacterSkinOrWeapon(const ShopItemData& data);
    void SetStageActive();

    // The result screen's controls.
    void NextLevel();
    void Restart();
    void OnWatchVideoRewardX4();
    void OnRewardX4Success();
    void OnWatchVideoClaimItem();
    void OnRewardClaimSuccess();
    void OnLevelSkip();
    void SkipLevel();

    // Level set-up and developer aids.
    void SetUpLevel();
    int SetLevelUpDown(int valueChange);
    void ResetStage(std::function<void()> callback);
    void ReloadScene();
    void ChangeBg();
    void ShowTutInOrder();
    void ResetFloorTiling();
    int GetCurrentMapIndex() const { return mapIndex; }
    float GetNextStartTime(int index) const;

    bool IsLevelCompleted() const { return isLevelCompleted; }
    int AlarmCalls() const { return alarmCalls; }

private:
    platform::Co CoStart();
    platform::Co CoSetUpLevel(int level);
    platform::Co CoStartTut();
    platform::Co CoStartBgm();
    platform::Co CoShowEndStage(bool isCompleted);
    platform::Co CoCollectCoinsLeft();
    void ResetCounters();
    void MoveOn();
    // Asks for a rewarded video whose reward is this operation; `kind` names it in events.
    void AskForReward(const char* kind, void (StageController3D::*reward)());
    void RewardPaid(const char* kind);
    // A reward is paid (and saved) as soon as it is earned; what the player sees of it, and the
    // move to the next level, wait until the advertisement has been closed.
    void AfterTheAd(void (StageController3D::*step)());
    void CountUpX4ThenMoveOn();
    // The level-unlock track's next item to offer, if any; moves the track's pointer past
    // items already unlocked.
    const ShopItemData* NextUnlockItem();
    void StopAlarmSound();
    // The alarm's countdown ended with callers alive.
    void AlarmRanOut();
    // The alarm sound rises as its countdown runs out.
    void RaiseAlarmSound();
    // The view goes back to the player's character once an alarm is over.
    void ReturnCamera();
    bool IsCollected(const platform::GameObject* loot) const;

    static inline platform::Ref<StageController3D> instance;
    int alarmCalls = 0;
    float alarmStart = 0;
    bool imposterSeen = false;
    FailReason failReason = FailReason::None;
    platform::Ref<platform::AudioSource> asAlarm;
    bool isTutHidden = false;
    int tutTargetOrder = 0;
    int bgIndex = 0;
    bool forcedChangeLevel = false;
    bool isLevelCompleted = false;
    bool rewardPaid = false;  // a result screen pays one reward
    bool movingOn = false;    // the cover is coming in: the level is left
    // Loot counted this level: a coin picked up while the end sweep takes it counts once.
    std::vector<platform::Ref<platform::GameObject>> collectedLoot;
    float playTime = 0;
    float tutHandPosZ = 0;
};

}  // namespace game
