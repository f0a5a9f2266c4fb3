#pragma once
#include <functional>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"

namespace game {

class ShopItemData;

// The sound, analytics and result-screen controllers the stage flow reports to are built in
// later work. Every call the flow makes to them goes through here, so each one is found in one
// place, and what the flow does without them is decided here too.
namespace sound {
// The source playing the clip; none without a sound controller.
platform::AudioSource* PlaySingle(platform::AudioClip* clip, float pitch, bool loop, float volume);
// Plays the clip after `delay` seconds, from `startTime` into it.
void PlaySingleDelay(platform::AudioClip* clip, float delay, float startTime, float pitch, bool loop,
                     float volume);
void PlayMusic(platform::AudioClip* clip, bool loop);
void FadeMusic(float to, float duration, bool revertOrigin, float from);
void StopMusic();
void StopAllSounds();
}  // namespace sound

namespace analytics {
void LogLevel(int level);
void LogLevelComplete(int level);
void LogLevelFail(int level, int failTimes);
void LogLevelSkip(int level);
void LogPlayTime(int level, int seconds);
}  // namespace analytics

namespace result_screen {
// Shows the level's result with the item offered next, if any.
void ShowLevelComplete(int level, int coinCollected, int rating, bool isCompleted,
                       const ShopItemData* nextUnlockItem);
// Counts the coin display up by three times more, then calls back (at once without a screen).
void ShowClaimX4Coin(int collectedAmount, std::function<void()> callback);
}  // namespace result_screen

}  // namespace game
