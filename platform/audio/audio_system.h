#pragma once
#include <cstdint>
#include <vector>

struct SDL_Thread;

namespace platform {

class AudioClip;
class AudioSource;

// Runs every audio source on the game's frame clock and, when a sound device is open, sounds
// them on SDL2_mixer channels. Without a device (headless runs) everything but the sound works.
class AudioSystem {
public:
    // Hooks into the frame and, unless the run is headless, starts opening the sound device on
    // a thread of its own, so that no frame waits for it. A device that cannot be opened is
    // logged and the game runs silent.
    static void Install();
    // Stops every sound, unhooks from the frame and closes the device.
    static void Shutdown();
    static bool deviceOpen() { return deviceOpen_; }
    // The device is being opened. Meanwhile every voice holds its clock, so what was played
    // before it is ready is heard from its start once it is (the sound pass after it opens).
    static bool deviceOpening() { return opener_ != nullptr; }
    // Waits until the device has opened or failed; whether it is open.
    static bool WaitForDevice();

    // While paused (the window is minimised) no source makes a sound or advances its time.
    static void SetPaused(bool paused);
    static bool paused() { return paused_; }
    // Loudness of everything, 0 to 1.
    static inline float volume = 1;

    // The device's samples per second and bytes per sample frame (0 without a device).
    static int deviceFrequency() { return deviceFrequency_; }
    static int deviceFrameBytes() { return deviceFrameBytes_; }

private:
    friend class AudioSource;
    friend class AudioClip;
    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
    // A free mixer channel, now owned by the voice with that id.
    static int TakeChannel(uint64_t voiceId);
    static bool Owns(int channel, uint64_t voiceId);
    static void ReleaseChannel(int channel);
    static uint64_t NextVoiceId() { return ++lastVoiceId_; }
    // Silences every voice playing clip before its samples go away.
    static void ForgetClip(const AudioClip* clip);

    static void Advance(float dt);
    static void Sound();
    // Takes the device over from the opening thread once that has finished.
    static void AdoptDevice();

    static inline SDL_Thread* opener_ = nullptr;

    static inline bool deviceOpen_ = false;
    static inline bool paused_ = false;
    static inline int deviceFrequency_ = 0;
    static inline int deviceFrameBytes_ = 0;
    static inline uint64_t lastVoiceId_ = 0;
    static inline std::vector<AudioSource*> sources_;
    static inline std::vector<uint64_t> channelOwners_;  // 0: free
};

}  // namespace platform
