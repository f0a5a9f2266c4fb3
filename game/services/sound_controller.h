#pragma once
#include <array>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace game {

// Plays every sound of the game on fixed sources: a pool of nine effect sources taken in order,
// a chain of five exclusive sources that never start a looping clip twice, and the music
// source. The sound setting gates each effect when it is asked for and the music's volume.
// Every play returns the source it started, or null when nothing started. One instance for the
// run, on the persistent object.
class SoundController : public platform::Behaviour {
public:
    static SoundController* Instance() { return instance.get(); }

    platform::Ref<platform::AudioSource> efxSource1, efxSource2, efxSource3, efxSource4, efxSource5,
        efxSource6, efxSource7, efxSource8, efxSource9;
    platform::Ref<platform::AudioSource> ExclusiveSource, ExclusiveSource1, ExclusiveSource2,
        ExclusiveSource3, ExclusiveSource4;
    platform::Ref<platform::AudioSource> musicSource;
    platform::Ref<platform::AudioClip> SfxButton;  // for buttons without a sound of their own
    float lowPitchRange = 0.95f;
    float highPitchRange = 1.05f;
    // The clip on the music source when it was last stopped.
    platform::Ref<platform::AudioClip> StoppedMusic;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("efxSource1", efxSource1);
        v("efxSource2", efxSource2);
        v("efxSource3", efxSource3);
        v("efxSource4", efxSource4);
        v("efxSource5", efxSource5);
        v("efxSource6", efxSource6);
        v("efxSource7", efxSource7);
        v("efxSource8", efxSource8);
        v("efxSource9", efxSource9);
        v("ExclusiveSource", ExclusiveSource);
        v("ExclusiveSource1", ExclusiveSource1);
        v("ExclusiveSource2", ExclusiveSource2);
        v("ExclusiveSource3", ExclusiveSource3);
        v("ExclusiveSource4", ExclusiveSource4);
        v("musicSource", musicSource);
        v("SfxButton", SfxButton);
        v("lowPitchRange", lowPitchRange);
        v("highPitchRange", highPitchRange);
    }

    void Awake() override;
    void OnDestroy() override;

    using Clip = platform::AudioClip;
    using Source = platform::AudioSource;
    // The first idle source of the pool's first eight; the ninth is taken over when all play.
    Source* PlaySingle(Clip* clip, float pitch = 1, bool loop = false, float volume = 1);
    // The first idle source of the exclusive chain (the last one taken over); a source that
    // already holds the clip is never given it again to loop.
    Source* PlaySingleExclusive(Clip* clip, float pitch = 1, bool loop = false, float volume = 1);
    // On the last exclusive source, from `time` seconds into the clip.
    Source* PlayAtSpecificTime(Clip* clip, float time, float pitch = 1, bool loop = false,
                               float volume = 1);
    // As PlayAtSpecificTime, starting after `delay` seconds.
    Source* PlaySingleDelay(Clip* clip, float delay, float time, float pitch = 1, bool loop = false,
                            float volume = 1);
    // Lets the first pool source holding the clip end after its current pass.
    void StopLoopSound(Clip* clip);

    Source* PlayMusic(Clip* clip, bool loop);
    void StopMusic();
    void ReplayMusic();
    // Music volume 0 or 1; muting also ends a running fade, so the music stays silent.
    void Mute();
    void Unmute();
    // Fades the music's volume from `from` (or where it stands, when negative) to `to`; at 0 the
    // music stops, and with revertOrigin the volume goes back to where it started.
    void FadeMusic(float to, float duration, bool revertOrigin, float from);
    // The effect pool only; the exclusive chain and the music are left alone.
    void StopAllSounds();
    void PauseSounds();
    void UnpauseSounds();
    // The sound setting switched: music muted or not, and effects already playing silenced or
    // heard again.
    void SetSoundOn(bool on);

private:
    std::array<Source*, 9> Pool() const;
    std::array<Source*, 5> Chain() const;
    bool MayPlay(const Clip* clip) const;
    // A looping clip is never started again on a source that holds it.
    static bool RefusesLoop(const Source* source, const Clip* clip, bool loop);
    // Sets the source up and starts it, from `time` into the clip, after `delay`.
    Source* StartOn(Source* source, Clip* clip, float pitch, bool loop, float volume,
                    float time = 0, float delay = 0);

    static inline platform::Ref<SoundController> instance;
    int fadeId = 0;
};

}  // namespace game
