#pragma once
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"

namespace game {

// Every call the stage flow makes to the sound and analytics controllers goes through here, so
// each one is found in one place, and what the flow does without them (a test scene without the
// persistent object) is decided here too.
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
void LogClickShopCoin();
}  // namespace analytics

}  // namespace game
