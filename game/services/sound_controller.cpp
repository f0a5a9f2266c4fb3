/*
 * Chooses an audio source for each effect, then sets it up, starts it and logs it in StartOn.
 * PlaySingle and PlaySingleExclusive search their own group of sources, while the timed plays go
 * straight to the last exclusive one. Music bypasses StartOn and works on musicSource directly.
 * Its volume is shared by PlayMusic, Mute, Unmute and the fade tween, and fadeId is kept so that a
 * running fade can be cancelled before something else takes the volume over.
 */
#include "game/services/sound_controller.h"

#include <filesystem>

#include "game/flow/global_controller.h"
#include "platform/core/event_log.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween.h"
#include "platform/tween/tweens.h"

namespace game {

namespace {

// A clip's name in the event stream: its file name without the extension.
std::string ClipName(const platform::AudioClip* clip) {
    // A clip named "sfx/click.wav" is logged as "click".
    return std::filesystem::path(clip->name).stem().string();
}

}  // namespace

// The first controller to wake keeps the instance. A later one destroys its own game object and
// returns before it can claim anything.
void SoundController::Awake() {
    if (instance && instance.get() != this) {
        platform::Destroy(gameObject());
        return;
    }
    instance = this;
    platform::DontDestroyOnLoad(gameObject());
}

void SoundController::OnDestroy() {
    // The test keeps a duplicate's destruction from clearing the pointer to the surviving
    // controller.
    if (instance.get() == this) instance = nullptr;
}

// The order here is the order of search. Entries are null where the scene set no source, so
// callers check each one.
std::array<SoundController::Source*, 9> SoundController::Pool() const {
    return {efxSource1.get(), efxSource2.get(), efxSource3.get(),
            efxSource4.get(), efxSource5.get(), efxSource6.get(),
            efxSource7.get(), efxSource8.get(), efxSource9.get()};
}

std::array<SoundController::Source*, 5> SoundController::Chain() const {
    return {ExclusiveSource.get(), ExclusiveSource1.get(), ExclusiveSource2.get(),
            ExclusiveSource3.get(), ExclusiveSource4.get()};
}

// The setting is read at the moment of the request, so an effect refused while sound is off is not
// made up for later.
bool SoundController::MayPlay(const Clip* clip) const {
    return GlobalController::IsSoundOn && clip;
}

// Holding the clip is what counts, not playing it. Without loop the same clip may be started
// again.
bool SoundController::RefusesLoop(const Source* source, const Clip* clip, bool loop) {
    return loop && source->clip.get() == clip;
}

SoundController::Source* SoundController::StartOn(Source* source, Clip* clip, float pitch,
                                                  bool loop, float volume, float time,
                                                  float delay) {
    if (!source) return nullptr;  // a source the scene left out
    source->clip = clip;          // a source taken over ends what it played
    source->volume = volume;
    source->pitch = pitch;
    source->loop = loop;
    // Set after the clip, because the position is one within that clip.
    if (time != 0) source->set_time(time);
    if (delay > 0)
        source->PlayDelayed(delay);
    else
        source->Play();
    platform::EventLog::Emit("sound", {{"clip", ClipName(clip)}});
    return source;
}

SoundController::Source* SoundController::PlaySingle(Clip* clip, float pitch, bool loop,
                                                     float volume) {
    if (!MayPlay(clip)) return nullptr;
    std::array<Source*, 9> pool = Pool();
    // Looks at the first eight only. The ninth is used without asking whether it plays, and if it
    // is unset StartOn returns null.
    for (size_t i = 0; i + 1 < pool.size(); ++i)
        if (pool[i] && !pool[i]->isPlaying()) return StartOn(pool[i], clip, pitch, loop, volume);
    return StartOn(pool.back(), clip, pitch, loop, volume);
}

SoundController::Source* SoundController::PlaySingleExclusive(Clip* clip, float pitch, bool loop,
                                                              float volume) {
    if (!MayPlay(clip)) return nullptr;
    std::array<Source*, 5> chain = Chain();
    for (size_t i = 0; i < chain.size(); ++i) {
        Source* source = chain[i];
        if (!source) continue;
        // Tested before idleness, so a busy source already holding the looping clip ends the
        // search instead of a second copy starting further down the chain.
        if (RefusesLoop(source, clip, loop)) return nullptr;
        if (!source->isPlaying() || i + 1 == chain.size())
            return StartOn(source, clip, pitch, loop, volume);
    }
    // Reached when the last source is unset and no earlier one was idle.
    return nullptr;
}

SoundController::Source* SoundController::PlayAtSpecificTime(Clip* clip, float time, float pitch,
                                                             bool loop, float volume) {
    return PlaySingleDelay(clip, 0, time, pitch, loop, volume);
}

// Takes over the last exclusive source even while it plays. Mind the order of the arguments: delay
// comes before time here, but after it in StartOn.
SoundController::Source* SoundController::PlaySingleDelay(Clip* clip, float delay, float time,
                                                          float pitch, bool loop, float volume) {
    Source* source = ExclusiveSource4.get();
    if (!MayPlay(clip) || !source || RefusesLoop(source, clip, loop)) return nullptr;
    return StartOn(source, clip, pitch, loop, volume, time, delay);
}

// Clears the loop flag instead of stopping the source, so the sound is not cut off. The exclusive
// chain is not searched.
void SoundController::StopLoopSound(Clip* clip) {
    if (!efxSource1) return;
    for (Source* source : Pool()) {
        if (source && source->clip.get() == clip) {
            source->loop = false;
            return;
        }
    }
}

SoundController::Source* SoundController::PlayMusic(Clip* clip, bool loop) {
    if (!musicSource || !clip) return nullptr;
    // Music starts even with the sound off, only silently, so Unmute can make it heard without
    // starting it again.
    if (!GlobalController::IsSoundOn) musicSource->volume = 0;
    musicSource->clip = clip;
    musicSource->loop = loop;
    musicSource->Play();
    platform::EventLog::Emit("music", {{"clip", ClipName(clip)}});
    return musicSource.get();
}

void SoundController::StopMusic() {
    if (!musicSource) return;
    // Kept before the stop so that ReplayMusic can put the same clip back, even if another was set
    // meanwhile.
    StoppedMusic = musicSource->clip;
    musicSource->Stop();
}

void SoundController::ReplayMusic() {
    if (!StoppedMusic || !musicSource) return;
    musicSource->clip = StoppedMusic;
    musicSource->Play();
    platform::EventLog::Emit("music", {{"clip", ClipName(StoppedMusic.get())}});
}

void SoundController::Mute() {
    platform::Tweens::Cancel(fadeId);
    if (musicSource) musicSource->volume = 0;
}

void SoundController::Unmute() {
    if (musicSource) musicSource->volume = 1;
}

void SoundController::FadeMusic(float to, float duration, bool revertOrigin, float from) {
    if (!musicSource) return;
    if (from >= 0) musicSource->volume = from;
    // Read after `from` is applied, so this is also the volume that revertOrigin restores. Fading
    // from 0.8 to 0 with revertOrigin stops the music and leaves the volume at 0.8.
    float start = musicSource->volume;
    platform::Ref<SoundController> self = this;
    // Two fades at once would both write the same volume.
    platform::Tweens::Cancel(fadeId);
    fadeId = platform::Tween::Value<float>(gameObject(), start, to, duration,
                                           [self](float v) {
                                               if (self && self->musicSource)
                                                   self->musicSource->volume = v;
                                           })
                 .SetEase(platform::Ease::Linear)
                 .SetOnComplete([self, to, start, revertOrigin] {
                     SoundController* sound = self.get();
                     if (!sound) return;
                     // The stop comes before the volume is restored; the other way round the music
                     // could be heard again at its old level.
                     if (to == 0) sound->StopMusic();
                     if (revertOrigin && sound->musicSource) sound->musicSource->volume = start;
                 })
                 .id();
}

void SoundController::StopAllSounds() {
    for (Source* source : Pool())
        if (source) source->Stop();
}

void SoundController::PauseSounds() {
    for (Source* source : Pool())
        if (source) source->Pause();
}

void SoundController::UnpauseSounds() {
    for (Source* source : Pool())
        if (source) source->UnPause();
}

// Sets the mute flag on effect sources, so those playing run on unheard.
// GlobalController::IsSoundOn, which gates new effects, is not changed here.
void SoundController::SetSoundOn(bool on) {
    if (on)
        Unmute();
    else
        Mute();
    for (Source* source : Pool())
        if (source) source->mute = !on;
    for (Source* source : Chain())
        if (source) source->mute = !on;
}

}  // namespace game
