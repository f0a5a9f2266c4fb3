#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

struct Mix_Chunk;

namespace platform {

// Plays clips. Its playing state and time follow the frame clock, so a headless run knows
// which sources are busy: a source that does not loop stops at its clip's end, and pitch
// scales how fast it gets there.
class AudioSource : public Behaviour {
public:
    static constexpr float kMaxPitch = 3;

    Ref<AudioClip> clip;
    float volume = 1;  // 0 to 1
    float pitch = 1;   // playback speed, 0 to kMaxPitch
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;  // plays clip each time the source is enabled

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("clip", clip);
        v("volume", volume);
        v("pitch", pitch);
        v("loop", loop);
        v("mute", mute);
        v("playOnAwake", playOnAwake);
    }

    // Out of line, where the mixer's sample type is complete.
    AudioSource();
    ~AudioSource() override;

    // Starts clip from the beginning, or from the position given through set_time since the
    // last play.
    void Play();
    // As Play, after delay seconds; the source counts as playing while it waits.
    void PlayDelayed(float delay);
    // Layers clip over whatever the source plays, without touching clip or time.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();
    // Playing or waiting to play, and not paused.
    bool isPlaying() const;

    // Seconds into the clip. Setting it on a playing source jumps there; on a stopped one it
    // is where the next Play starts.
    float time() const { return static_cast<float>(main_.time); }
    void set_time(float seconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;

    // One sound the source makes: its clip, or a one-shot over it.
    struct Voice {
        Ref<AudioClip> clip;
        double time = 0;
        float volumeScale = 1;
        bool oneShot = false;
        bool restart = false;       // the mixer must start it again from time
        bool wholeRestart = false;  // ... or from the clip's start, at a loop's wrap
        // Its time runs only once a sound pass has started it, so a play asked after this
        // frame's pass is heard from its start rather than a frame in.
        bool running = false;
        int channel = -1;
        uint64_t id = 0;
        bool channelLoops = false;
        bool channelPaused = false;
        double channelSpeed = 1;
        std::unique_ptr<Mix_Chunk> tail;  // the clip from a start position on
    };
    enum class State { Stopped, Waiting, Playing };

    bool CanPlay(const char* what) const;
    void StopMain();
    // Moves the voice on by seconds of clip; false once it has ended.
    bool Progress(Voice& v, double seconds);
    void Advance(double dt);
    void Sound(bool device);
    void SoundVoice(Voice& v, bool audible);
    void StartChannel(Voice& v);
    static void Silence(Voice& v);
    double Speed() const;

    Voice main_;
    std::vector<Voice> oneShots_;
    State state_ = State::Stopped;
    bool paused_ = false;
    bool timeSet_ = false;
    double delay_ = 0;
    int index_ = -1;  // place in the audio system's list
};

}  // namespace platform
