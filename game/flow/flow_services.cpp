/*
 * Forwards each sound or analytics request to the controller that exists at that moment. The
 * controller is looked up again on every call and no pointer is kept here, so one that wakes late
 * is picked up and one that has gone is not used. Arguments pass through unchanged, and a missing
 * controller drops the request without a log or a retry.
 */
#include "game/flow/flow_services.h"

#include "game/services/firebase_analytics_controller.h"
#include "game/services/sound_controller.h"

namespace game {

// Without a sound controller nothing plays and no source is handed back.
namespace sound {
// The result can be null, so callers have to check it before they stop or adjust the source.
platform::AudioSource* PlaySingle(platform::AudioClip* clip, float pitch, bool loop, float volume) {
    SoundController* sound = SoundController::Instance();
    return sound ? sound->PlaySingle(clip, pitch, loop, volume) : nullptr;
}
void PlayMusic(platform::AudioClip* clip, bool loop) {
    if (SoundController* sound = SoundController::Instance()) sound->PlayMusic(clip, loop);
}
void FadeMusic(float to, float duration, bool revertOrigin, float from) {
    if (SoundController* sound = SoundController::Instance())
        sound->FadeMusic(to, duration, revertOrigin, from);
}
void StopMusic() {
    if (SoundController* sound = SoundController::Instance()) sound->StopMusic();
}
void StopAllSounds() {
    if (SoundController* sound = SoundController::Instance()) sound->StopAllSounds();
}
// Unlike PlaySingle this returns no source, so the caller gets no handle for stopping this one
// clip later.
void PlaySingleDelay(platform::AudioClip* clip, float delay, float startTime, float pitch,
                     bool loop, float volume) {
    if (SoundController* sound = SoundController::Instance())
        sound->PlaySingleDelay(clip, delay, startTime, pitch, loop, volume);
}
}  // namespace sound

// Without the analytics controller level events go nowhere.
namespace analytics {
namespace {
// The one lookup shared by the functions below; it may return null, which each of them tests
// before logging.
FirebaseAnalyticsController* Client() {
    return FirebaseAnalyticsController::Instance();
}
}  // namespace
void LogLevel(int level) {
    if (auto* client = Client()) client->LogLevel(level);
}
void LogLevelComplete(int level) {
    if (auto* client = Client()) client->LogLevelComplete(level);
}
void LogLevelFail(int level, int failTimes) {
    if (auto* client = Client()) client->LogLevelFail(level, failTimes);
}
void LogLevelSkip(int level) {
    if (auto* client = Client()) client->LogLevelSkip(level);
}
void LogPlayTime(int level, int seconds) {
    if (auto* client = Client()) client->LogPlayTime(level, seconds);
}
void LogClickShopCoin() {
    if (auto* client = Client()) client->LogClickShopCoin();
}
}  // namespace analytics

}  // namespace game
