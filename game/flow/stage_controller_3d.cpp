/*
 * Runs one level from load to result screen as a chain of coroutines and callbacks. Awake picks
 * the level, CoStart and CoSetUpLevel load and prepare the stage, and StartLevel sets it going.
 * Kills, loot and alarms then report in until End settles the result and CoShowEndStage pays it
 * out and shows it. Leaving goes through MoveOn, which reloads the scene, so what must outlive a
 * level sits in DataController's record or GlobalController's statics. IsOver, rewardPaid and
 * movingOn keep late events from counting twice.
 */
#include "game/flow/stage_controller_3d.h"

#include <algorithm>

#include "game/economy/asset_controller.h"
#include "game/economy/data_controller.h"
#include "game/economy/pref_keys.h"
#include "game/flow/flow_services.h"
#include "game/flow/global_controller.h"
#include "game/flow/stage_parts.h"
#include "game/flow/vibration.h"
#include "game/scenery/camera_controller.h"
#include "game/ui/game_ui_controller.h"
#include "game/ui/shop_item.h"
#include "game/util/utility.h"
#include "platform/core/debug.h"
#include "platform/core/event_log.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/math/checked_cast.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"

namespace game {

using platform::Co;
using platform::GameObject;
using platform::NextFrame;
using platform::SaturatingAdd;
using platform::SaturatingMul;
using platform::Wait;

namespace {

constexpr float kLoadPause = 0.5f;         // before the stage loads, and again before it is set up
constexpr float kAlarmStartVolume = 0.6f;  // the alarm rises to full volume as it runs out
constexpr float kAlarmPitchRise = 0.3f;    // and this much above its pitch

void Emit(const std::string& event, const nlohmann::ordered_json& fields = {}) {
    platform::EventLog::Emit(event, fields);
}

}  // namespace

void StageController3D::Awake() {
    // Returning here leaves instance unset and starts no coroutine, so nothing of this object acts
    // while the splash scene loads.
    if (GlobalController::StartSceneName == "Game3D") {
        // Started in the game scene itself: the run-wide controllers live in the splash scene.
        platform::SceneManager::LoadSceneAsync("Splash");
        return;
    }
    instance = this;
    if (DataController* data = DataController::Instance()) {
        // Level numbers start at 1, so a saved 0 or negative value is raised in the record itself.
        data->Data.Level = std::max(data->Data.Level, 1);
        currentLevel = data->Data.Level;
        // A replay overrides the saved level for this load; the record keeps the player's real
        // progress.
        if (GlobalController::ReplayingLevel > 0) currentLevel = GlobalController::ReplayingLevel;
    } else {
        currentLevel = 1;
    }
    if (tutHand) tutHandPosZ = tutHand->transform()->localPosition().z;
    ListCoinsOnStage.clear();
    StartCoroutine("CoStart", CoStart());
}

void StageController3D::OnDestroy() {
    // An object that has already been replaced as the instance must not clear its successor.
    if (instance.get() == this) instance = nullptr;
}

// Looked up afresh on each call because a load can replace the stage. Code that waits has to ask
// again afterwards and be ready for null.
SingleStageController* StageController3D::Stage() const {
    return levelController ? levelController->Level.get() : nullptr;
}

// Runs before each CoSetUpLevel. If IsOver stayed set from the stage before, UpdateKills, Alarm
// and End would ignore everything in the new one.
void StageController3D::ResetCounters() {
    failReason = FailReason::None;
    imposterSeen = false;
    numKills = 0;
    numCoin = 0;
    collectedLoot.clear();
    IsOver = false;
    CurrentState = State::Idle;
    CurrentStage = StageScreen::Home;
}

Co StageController3D::CoStart() {
    CurrentStage = StageScreen::Home;
    ChangeBg();
    co_await Wait(kLoadPause);
    // A stage already under the loader is then played as it stands; SetLevelUpDown sets the flag
    // to have it replaced.
    forcedChangeLevel = false;
    ResetCounters();
    StartCoroutine("CoSetUpLevel", CoSetUpLevel(currentLevel));
}

void StageController3D::SetUpLevel() {
    ResetCounters();
    StartCoroutine("CoSetUpLevel", CoSetUpLevel(currentLevel));
}

Co StageController3D::CoSetUpLevel(int level) {
    if (!levelController) {
        platform::Debug::LogError("StageController3D has no level controller: no stage to play");
        co_return;
    }
    mapIndex = levelController->LoadLevel(level, releaseLevelsCount, forcedChangeLevel);
    // Read back because the loader can settle on another level than the one asked for.
    // currentLevel is the number shown to the player, mapIndex the template in play, and the two
    // can differ.
    currentLevel = levelController->CurrentLevel;
    Emit("level_loaded", {{"level", currentLevel}, {"template", mapIndex}});
    co_await Wait(kLoadPause);
    SingleStageController* stage = Stage();
    if (!stage) co_return;  // the loader has said why
    stage->SetUp();
    // Has to follow SetUp, which fills FloorRenderers from the child named Floor when the template
    // lists none. Read earlier, ChangeBg could have no floor to recolour.
    bgMeshRenderers = stage->FloorRenderers;
    if (gameUI) {
        gameUI->UpdateLevelProgress(numKills, stage->TotalCharactersCount());
        gameUI->ShowHomeUI(currentLevel, nullptr);
        gameUI->ShowNewMechanic(stage->Mechanics());
    }
}

void StageController3D::StartLevel() {
    tutTargetOrder = 0;
    CurrentStage = StageScreen::InGame;
    if (gameUI) gameUI->ShowInGameUI(currentLevel);
    if (goalPointNotice) goalPointNotice->SetActive(true);
    if (!isTutHidden) {
        StopCoroutine("CoStartTut");
        StartCoroutine("CoStartTut", CoStartTut());
    }
    if (SingleStageController* stage = Stage()) stage->StartMovingObjects();
    // Holds the start time while the level runs; End turns it into the duration.
    playTime = platform::Time::time();
    StartCoroutine("CoStartBgm", CoStartBgm());
    Emit("play_started");
}

Co StageController3D::CoStartTut() {
    co_await Wait(firstTutDelay);
    // The hand rides on the first crewmate as it walks, so that it always shows where to tap;
    // the first press stops this sequence (HideTut).
    for (;;) {
        SingleStageController* stage = Stage();
        // The first crewmate can disappear while the hand is on it, so all of this is tested each
        // frame and the sequence ends quietly.
        if (!gameUI || !stage || stage->CrewMates.empty() || !stage->CrewMates[0]) co_return;
        gameUI->ShowTutAt(stage->CrewMates[0]->transform()->position());
        co_await NextFrame();
    }
}

// The coroutine must stop as well, or it would show the hand again on the next frame. The flag
// keeps StartLevel from starting it again, and the preference records the finished tutorial.
void StageController3D::HideTut() {
    if (gameUI) gameUI->HideTut();
    StopCoroutine("CoStartTut");
    platform::Prefs::SetInt(PrefKeys::TutFinish, 1);
    isTutHidden = true;
}

Co StageController3D::CoStartBgm() {
    std::vector<platform::Ref<platform::AudioClip>> tracks;
    for (const auto& clip : bgm)
        if (clip) tracks.push_back(clip);
    if (tracks.empty()) co_return;
    while (true) {
        platform::Ref<platform::AudioClip> track = *Utility::GetRandomItem(tracks);
        if (!track) co_return;  // unloaded while it played
        sound::PlayMusic(track.get(), true);
        if (GlobalController::IsSoundOn) sound::FadeMusic(1, 0.5f, false, 0);  // fades in
        // Playback and the closing fade together last as long as the clip: a 30 second track waits
        // 29.5 and fades for 0.5. A clip shorter than half a second waits 0 here, not a negative
        // time.
        co_await Wait(std::max(0.0f, track->length() - 0.5f));
        sound::FadeMusic(0, 0.5f, true, -1);
        co_await Wait(0.5f);
    }
}

void StageController3D::FixedUpdate() {
    SingleStageController* stage = Stage();
    if (!stage) return;
    // There is no test of IsOver, so characters are still kept moving after the result is settled.
    for (const auto& imposter : stage->Imposters)
        if (imposter) parts::KeepMoving(*imposter);
    for (const auto& crewMate : stage->CrewMates)
        if (crewMate) parts::KeepMoving(*crewMate);
}

void StageController3D::Update() {
    using platform::Input;
    using platform::KeyCode;
    RaiseAlarmSound();
    if (Input::GetKeyDown(KeyCode::A)) ChangeBg();
    if (Input::GetKeyDown(KeyCode::C)) ShowTutInOrder();
}

void StageController3D::UpdateKills() {
    if (IsOver) return;  // the world runs on after the end, but its result is settled
    ++numKills;
    SingleStageController* stage = Stage();
    // Without a stage the total is 0, which a count just raised to 1 or more cannot equal, so the
    // level does not end by accident.
    int total = stage ? stage->TotalGoalsCount() : 0;
    if (gameUI) gameUI->UpdateLevelProgress(numKills, total);
    Emit("goal", {{"count", numKills}, {"total", total}});
    // With three crewmates and one loot box the fourth kill ends the level. End sets IsOver, so
    // later kills stop at the top of this method.
    if (numKills == total) End();
}

bool StageController3D::IsCollected(const GameObject* loot) const {
    return std::ranges::any_of(collectedLoot, [loot](const auto& c) { return c.get() == loot; });
}

void StageController3D::CollectLoot(GameObject* loot) {
    // Loot can be reported more than once, for instance by a touch and again by the sweep at the
    // end. collectedLoot makes each piece count once.
    if (!loot || IsCollected(loot)) return;
    collectedLoot.emplace_back(loot);
    if (std::optional<int> coins = parts::CoinValue(*loot)) {
        numCoin = SaturatingAdd(numCoin, *coins);
        DataController* data = DataController::Instance();
        int balance = data ? data->Data.Coin : 0;
        // The counter shows a preview: with 100 saved and 15 picked up it runs to 115, while the
        // record stays at 100 until CoShowEndStage adds the 15. A lost level therefore pays
        // nothing.
        if (gameUI) gameUI->UpdateCoin(balance, SaturatingAdd(balance, numCoin), 0.02f, nullptr);
        Emit("coins", {{"level_total", numCoin}});
    }
    // Coins still count after the end, because CoCollectCoinsLeft gathers them then; just the list
    // of coins lying about is left alone.
    if (IsOver) return;
    std::erase_if(ListCoinsOnStage, [loot](const auto& coin) { return coin.get() == loot; });
}

void StageController3D::Alarm() {
    // Counted before the early return, so a second caller joining a running alarm is known to
    // MuteAlarm.
    ++alarmCalls;
    if (AlarmOn || IsOver) return;
    // The alarm can run out after this object is gone, so the callback holds a Ref and tests it
    // instead of capturing this.
    platform::Ref<StageController3D> self = this;
    if (gameUI)
        gameUI->ShowAlarm(alarmDuration, [self] {
            if (self) self->AlarmRanOut();
        });
    AlarmOn = true;
    if (gameUI) gameUI->ShowHint("kill_caller", "Kill the caller to stop the alarm");
    alarmStart = platform::Time::time();
    asAlarm = sound::PlaySingle(sfxAlarm.get(), kAlarmStartVolume, true, 1);
    Emit("alarm_started");
}

void StageController3D::MuteAlarm() {
    --alarmCalls;
    // Each caller takes back one call. With two callers the first mute leaves 1 and the alarm goes
    // on; the second brings it to 0 and ends it. Extra mutes are held at 0 so that they cannot
    // cancel a later alarm in advance.
    if (alarmCalls > 0) return;
    alarmCalls = 0;
    bool wasOn = AlarmOn;
    AlarmOn = false;
    if (gameUI) gameUI->HideAlarm();
    StopAlarmSound();
    // Screen and sound are cleared in any case, but the camera moves back and the event is sent
    // just for an alarm that was running.
    if (!wasOn) return;
    imposterSeen = false;
    ReturnCamera();
    Emit("alarm_cancelled");
}

void StageController3D::ReturnCamera() {
    if (CameraController* camera = CameraController::Instance()) camera->ReturnToPlayer();
}

void StageController3D::AlarmRanOut() {
    // The reason has to be noted before End, since NoteFailReason ignores whatever comes once
    // IsOver is set.
    NoteFailReason(imposterSeen ? FailReason::Seen : FailReason::TimeUp);
    End();
}

void StageController3D::NoteFailReason(FailReason reason) {
    // The first reason wins: a saw hit followed by the alarm running out is still reported as the
    // saw.
    if (failReason == FailReason::None && !IsOver) failReason = reason;
}

const char* FailReasonLine(FailReason reason) {
    switch (reason) {
        case FailReason::Seen:
            return "You were seen";
        case FailReason::Saw:
            return "A saw got you";
        case FailReason::Laser:
            return "The laser got you";
        case FailReason::TimeUp:
            return "Time ran out";
        case FailReason::None:
            break;
    }
    return "";
}

void StageController3D::RaiseAlarmSound() {
    platform::AudioSource* source = asAlarm.get();
    // A duration of 0 or less would make the division below meaningless.
    if (!AlarmOn || !source || alarmDuration <= 0) return;
    // The share of the alarm that has passed, held between 0 and 1. Four seconds into a ten second
    // alarm it is 0.4, which gives a volume of 0.6 + 0.4 × 0.4 = 0.76 and a pitch of 1.1, as 1.2
    // tenths round to 1.
    const float share =
        std::clamp((platform::Time::time() - alarmStart) / alarmDuration, 0.0f, 1.0f);
    source->volume = kAlarmStartVolume + (1 - kAlarmStartVolume) * share;
    // In steps, as each pitch plays its own resampled copy of the clip.
    source->pitch = 1 + std::round(share * kAlarmPitchRise * 10) / 10;
}

void StageController3D::StopAlarmSound() {
    if (asAlarm) asAlarm->Stop();
}

void StageController3D::End() {
    if (IsOver) return;
    // Set before anything else, so that a call coming back here from the steps below returns at
    // once and the result is logged and paid a single time.
    IsOver = true;
    if (AlarmOn) ReturnCamera();  // the player sees its character caught
    AlarmOn = false;
    SingleStageController* stage = Stage();
    // Decided by the count, not by who called: UpdateKills arrives with all goals met, while
    // AlarmRanOut normally arrives with some left.
    isLevelCompleted = stage && numKills == stage->TotalGoalsCount();
    playTime = platform::Time::time() - playTime;
    if (gameUI) {
        gameUI->HideTut();
        gameUI->HideAlarm();
    }
    StopAlarmSound();
    if (isLevelCompleted) {
        // Losses are kept across reloads and reported in one go when the level is won or skipped.
        // Two failed tries and then a win log a fail with 2 and a completion, and the count starts
        // again at 0.
        if (GlobalController::LossTimes > 0) {
            analytics::LogLevelFail(mapIndex, GlobalController::LossTimes);
            GlobalController::LossTimes = 0;
        }
        analytics::LogLevelComplete(mapIndex);
        analytics::LogPlayTime(mapIndex, static_cast<int>(playTime));
    } else {
        if (stage)
            for (const auto& imposter : stage->Imposters)
                if (imposter) parts::GetCaught(*imposter);
        GlobalController::LossTimes += 1;
    }
    Emit("level_ended", {{"completed", isLevelCompleted},
                         {"level", currentLevel},
                         {"template", mapIndex},
                         {"kills", numKills},
                         {"coins", numCoin}});
    StartCoroutine("CoShowEndStage", CoShowEndStage(isLevelCompleted));
}

Co StageController3D::CoCollectCoinsLeft() {
    if (ListCoinsOnStage.empty()) co_return;
    co_await Wait(0.5f);
    // A copy, because the loop waits between coins and the member list may change meanwhile. Its
    // entries are Refs, so a coin destroyed during a wait is skipped.
    std::vector<platform::Ref<GameObject>> coins = ListCoinsOnStage;
    for (const auto& coin : coins) {
        if (coin && !IsCollected(coin.get())) {
            parts::PlayCollection(*coin);
            CollectLoot(coin.get());
        }
        co_await Wait(platform::Random::Range(0.02f, 0.05f));
    }
    co_await Wait(0.5f);
}

Co StageController3D::CoShowEndStage(bool isCompleted) {
    DataController* data = DataController::Instance();
    if (isCompleted && data) {
        // Waited for before numCoin is paid out, so the coins swept up at the end are part of the
        // sum.
        co_await CoCollectCoinsLeft();
        // Looked up again because the sweep took several frames and the controller may have gone
        // in that time.
        if ((data = DataController::Instance())) {
            data->Data.Coin = SaturatingAdd(data->Data.Coin, numCoin);
            // Coins and level are saved together before the result screen appears, so closing the
            // game there loses neither.
            data->Data.Level = SaturatingAdd(data->Data.Level, 1);
            analytics::LogLevel(data->Data.Level);
            data->SaveData();
        }
    }
    const ShopItemData* nextItem = isCompleted ? NextUnlockItem() : nullptr;
    co_await Wait(1);
    SingleStageController* stage = Stage();
    int characters = stage ? stage->TotalCharactersCount() : 0;
    // A stage without characters would divide by zero; its share is 0 instead.
    float share =
        characters > 0 ? static_cast<float>(numKills) / static_cast<float>(characters) : 0;
    if (gameUI) {
        gameUI->SetFailReason(isCompleted ? "" : FailReasonLine(failReason));
        gameUI->ShowLevelComplete(currentLevel, numCoin, GetCurrentProgressStars(share),
                                  isCompleted, nextItem);
    }
    if (!isCompleted) {
        sound::PlaySingle(sfxLose.get(), 1, false, 1);
        CurrentStage = StageScreen::Complete;
        co_return;
    }
    if (eVictory) eVictory->Play();
    sound::PlaySingle(sfxWin.get(), 1, false, 1);
    co_await Wait(0.5f);
    GlobalController::PlayTimes += 1;
    if (GlobalController::PlayTimes >= 5 && gameUI) gameUI->ShowRateUsPopup();
    if ((data = DataController::Instance())) data->SaveData();
    CurrentStage = StageScreen::Complete;
}

const ShopItemData* StageController3D::NextUnlockItem() {
    DataController* data = DataController::Instance();
    AssetController* assets = AssetController::Instance();
    if (!data || !assets) return nullptr;
    const auto& track = assets->ListItemsToUnlock;
    // A reference into the saved record, so the changes below alter the record and SaveData writes
    // them.
    int& last = data->Data.LastUnlockItemByLevel;
    int count = static_cast<int>(track.size());
    if (last >= count - 1) return nullptr;
    last = std::max(last, -1);  // a damaged pointer below the track starts it afresh
    int candidate = last + 1;
    // Steps over items the player already owns. With last at 1 and items 2 and 3 owned out of 6,
    // last moves to 3 and item 4 is offered. The second condition stops at the end of the track.
    while (track[static_cast<size_t>(candidate)]->IsUnlocked() && candidate + 1 < count) {
        ++last;
        candidate = last + 1;
    }
    data->SaveData();
    const ShopItemData* next = track[static_cast<size_t>(candidate)];
    // The loop can stop on an owned item when it is the last of the track; then there is nothing
    // left to offer.
    return next->IsUnlocked() ? nullptr : next;
}

// Five out of eight is 0.625 and earns two stars. One star is the least, even for a share of 0.
int StageController3D::GetCurrentProgressStars(float amount) const {
    if (amount >= 0.9f) return 3;
    if (amount >= 0.6f) return 2;
    return 1;
}

// The one place the game dresses the imposters in a newly chosen item (shop and claim).
void StageController3D::SetCharacterSkinOrWeapon(const ShopItemData& data) {
    if (SingleStageController* stage = Stage()) stage->SetCharacterSkin(data);
    Emit("equip", {{"item", ShopItemName(data)}});
}

void StageController3D::SetStageActive() {
    if (goalPointNotice) goalPointNotice->SetActive(false);
}

void StageController3D::MoveOn() {
    // From here on a reward whose ad finishes late is turned down by the listener in AskForReward,
    // since the level it belongs to is being left.
    movingOn = true;
    StopCoroutine("CoStartBgm");
    sound::StopMusic();
    sound::StopAllSounds();
    platform::Ref<StageController3D> self = this;
    // Without a UI there is no transition to wait for, so the reload comes at once.
    if (!gameUI) {
        ReloadScene();
        return;
    }
    gameUI->ShowNewLevelUI([self] {
        if (self) self->ReloadScene();
    });
}

void StageController3D::NextLevel() {
    // Awake prefers ReplayingLevel to the saved level, so leaving it set would bring the old level
    // back.
    GlobalController::ReplayingLevel = 0;
    MoveOn();
}

void StageController3D::Restart() {
    // Settles the level without going through End: kills and alarms during the transition are
    // ignored, and no loss is counted for the restart.
    IsOver = true;
    // The template number is kept, not the level number. If level 120 was being played on template
    // 87, the replay asks for 87 instead of drawing another.
    GlobalController::ReplayingLevel = mapIndex;
    MoveOn();
}

void StageController3D::ReloadScene() {
    if (GlobalController* global = GlobalController::Instance()) global->ShowInterstitial();
    // Loading the active scene again creates a new controller, whose Awake reads the level from
    // the record or from ReplayingLevel.
    platform::SceneManager::LoadSceneAsync(platform::SceneManager::GetActiveScene().name);
}

// Plays a rewarded ad and runs the given method once it has been earned. Without a
// GlobalController nothing happens. The listener keeps the kind pointer itself, so pass a string
// literal or other text that outlives the ad.
void StageController3D::AskForReward(const char* kind, void (StageController3D::*reward)()) {
    GlobalController* global = GlobalController::Instance();
    if (!global) return;
    platform::Ref<StageController3D> self = this;
    SuccessEvent paid;
    paid.AddListener([self, kind, reward] {
        StageController3D* stage = self.get();
        // One reward per result screen, and none once the level is moving on.
        if (!stage || stage->rewardPaid || stage->movingOn) {
            Emit("reward", {{"kind", kind}, {"paid", false}});
            return;
        }
        // Set before the reward runs, so a second success event arriving meanwhile is already
        // refused.
        stage->rewardPaid = true;
        (stage->*reward)();
        Vibrate(Vibration::Reward);
    });
    global->ShowRewardedVideo(paid);
}

// Told once the record holding the reward is saved, before anything shows it: a game ended
// right after the event keeps the reward.
void StageController3D::RewardPaid(const char* kind) {
    Emit("reward", {{"kind", kind}, {"paid", true}});
}

void StageController3D::OnWatchVideoRewardX4() {
    AskForReward("x4", &StageController3D::OnRewardX4Success);
}

void StageController3D::OnRewardX4Success() {
    if (DataController* data = DataController::Instance()) {
        // The level's coins were added once by CoShowEndStage, so three more shares make four.
        // With 20 coins collected, 20 are already saved and 60 come now, 80 in all.
        data->Data.Coin = SaturatingAdd(data->Data.Coin, SaturatingMul(3, numCoin));
        data->SaveData();
    }
    RewardPaid("x4");
    AfterTheAd(&StageController3D::CountUpX4ThenMoveOn);
}

void StageController3D::CountUpX4ThenMoveOn() {
    platform::Ref<StageController3D> self = this;
    // Goes through NextLevel, so the count-up ends in the same transition as the other ways out.
    // It is also called directly when there is no UI to count on.
    auto moveOn = [self] {
        if (self) self->NextLevel();
    };
    if (gameUI)
        gameUI->ShowClaimX4Coin(numCoin, moveOn);
    else
        moveOn();
}

// Puts a step off until no ad is open, so the player gets to see it. The step is dropped if this
// object has gone by then.
void StageController3D::AfterTheAd(void (StageController3D::*step)()) {
    platform::Ref<StageController3D> self = this;
    GlobalController::WhenNoAdIsOpen([self, step] {
        if (StageController3D* stage = self.get()) (stage->*step)();
    });
}

void StageController3D::OnWatchVideoClaimItem() {
    AskForReward("claim", &StageController3D::OnRewardClaimSuccess);
}

void StageController3D::OnRewardClaimSuccess() {
    DataController* data = DataController::Instance();
    AssetController* assets = AssetController::Instance();
    const ShopItemData* claimed = nullptr;
    if (data && assets) {
        int index = data->Data.LastUnlockItemByLevel;
        const auto& track = assets->ListItemsToUnlock;
        if (index >= 0 && index < static_cast<int>(track.size())) {
            claimed = track[static_cast<size_t>(index)];
            assets->UnlockItem(*claimed);
            data->SaveData();  // worn, too
        }
    }
    RewardPaid("claim");
    if (claimed) SetCharacterSkinOrWeapon(*claimed);
    AfterTheAd(&StageController3D::NextLevel);
}

void StageController3D::OnLevelSkip() {
    AskForReward("skip", &StageController3D::SkipLevel);
}

void StageController3D::SkipLevel() {
    // Saved at once, as every reward is: the player paid for the skip with an ad.
    if (DataController* data = DataController::Instance()) {
        data->Data.Level = SaturatingAdd(data->Data.Level, 1);
        data->SaveData();
    }
    RewardPaid("skip");
    analytics::LogLevelSkip(mapIndex);
    if (GlobalController::LossTimes > 0) {
        // Failed tries on the skipped level are reported here, as no win will follow to report
        // them, and are cleared so that they do not count against the next level.
        analytics::LogLevelFail(mapIndex, GlobalController::LossTimes);
        GlobalController::LossTimes = 0;
    }
    AfterTheAd(&StageController3D::NextLevel);
}

int StageController3D::SetLevelUpDown(int valueChange) {
    currentLevel += valueChange;
    // Stepping wraps round: with 50 released levels, 50 + 1 becomes 1 and 1 - 1 becomes 50. A
    // larger step past an end also lands on 1 or 50, without carrying the remainder.
    if (currentLevel < 1) currentLevel = releaseLevelsCount;
    if (currentLevel > releaseLevelsCount) currentLevel = 1;
    platform::Ref<StageController3D> self = this;
    auto change = [self] {
        StageController3D* stage = self.get();
        if (!stage) return;
        stage->forcedChangeLevel = true;
        // Runs inside the transition's callback, so currentLevel and the returned number are ahead
        // of the stage on view until then.
        stage->ResetStage([self] {
            if (self) self->SetUpLevel();
        });
    };
    if (gameUI)
        gameUI->ShowNewLevelUI(change);
    else
        change();
    return currentLevel;
}

void StageController3D::ResetStage(std::function<void()> callback) {
    // Stops music, tutorial and any loading or result sequence of the old stage, which would
    // otherwise go on acting on the new one. The callback runs afterwards, so the coroutine it
    // starts is not stopped.
    StopAllCoroutines();
    CurrentState = State::Over;
    SingleStageController* stage = Stage();
    if (stage) stage->ResetLevel();
    numKills = 0;
    if (gameUI && stage) gameUI->UpdateLevelProgress(0, stage->TotalCharactersCount());
    if (stage) stage->SetUp();
    if (callback) callback();
}

void StageController3D::ChangeBg() {
    // Swaps between 0 and 1, where 1 means dark. The swap happens even if the chosen list is
    // empty, in which case the floors keep their material.
    bgIndex = 1 - bgIndex;
    const auto& materials = bgIndex == 1 ? darkBgMaterials : lightBgMaterials;
    platform::Material* material = materials.empty() ? nullptr : materials.front().get();
    if (!material) return;
    for (const auto& renderer : bgMeshRenderers)
        if (renderer) renderer->set_sharedMaterial(material);
}

void StageController3D::ShowTutInOrder() {
    SingleStageController* stage = Stage();
    if (!stage || stage->CrewMates.empty()) return;
    // The order number may come from a stage with more crewmates, so it is brought back into range
    // before it is used as an index.
    if (tutTargetOrder >= static_cast<int>(stage->CrewMates.size())) tutTargetOrder = 0;
    const auto& crewMate = stage->CrewMates[static_cast<size_t>(tutTargetOrder)];
    if (gameUI && crewMate) gameUI->ShowTutAt(crewMate->transform()->position());
    tutTargetOrder = (tutTargetOrder + 1) % static_cast<int>(stage->CrewMates.size());
}

void StageController3D::ResetFloorTiling() {
    if (bgMeshRenderers.empty() || !bgMeshRenderers.front() || floorMaterialUVRatios.empty())
        return;
    platform::MeshRenderer* floor = bgMeshRenderers.front().get();
    // The ground is the X–Y plane, so the floor's extent lies along its x and y scale.
    platform::Vector3 scale = floor->transform()->localScale();
    platform::Vector3 ratio = floorMaterialUVRatios.front();
    // Keeps the texture's grain the same on floors of any size: a scale of 10 by 4 with a ratio of
    // 0.5 each way repeats it 5 by 2 times.
    floor->material()->set_mainTextureScale({scale.x * ratio.x, scale.y * ratio.y});
}

float StageController3D::GetNextStartTime(int index) const {
    SingleStageController* stage = Stage();
    if (!stage) return 0;
    int waiting = 0;
    // Counts the imposters from this position to the end of the list that are running or idle, one
    // CharacterDelay for each. With four idle imposters, index 1 gives three delays. A negative
    // index counts from the start, and one past the end gives 0.
    for (size_t i = static_cast<size_t>(std::max(index, 0)); i < stage->Imposters.size(); ++i) {
        if (!stage->Imposters[i]) continue;
        std::optional<State> state = parts::CurrentState(*stage->Imposters[i]);
        if (state == State::Run || state == State::Idle) ++waiting;
    }
    return CharacterDelay * static_cast<float>(waiting);
}

}  // namespace game
