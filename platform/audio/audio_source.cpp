/*
 * Keeps a frame-clock model of each sound (state_ and the voices' times) and makes mixer channels
 * follow it. Requests such as Play change the model and may silence a channel, but a sound starts
 * only in the Sound pass, from a voice whose restart flag is set. Advance moves the times on and
 * ends finished voices; Sound then matches channels, pauses and levels to the result. Channels are
 * given up through Silence, which checks by id that the voice still owns its channel.
 */
#include "platform/audio/audio_source.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/audio/master_bus.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/math/checked_cast.h"

namespace platform {

AudioSource::AudioSource() = default;

// Voices are silenced before the members go, because a channel may still be reading a voice's
// tail. Unregister does nothing if OnDisable already ran.
AudioSource::~AudioSource() {
    Silence(main_);
    for (Voice& v : oneShots_) Silence(v);
    AudioSystem::Unregister(this);
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Debug::LogError(std::string("AudioSource: ") + what + " on the disabled source of " +
                    (gameObject() ? gameObject()->name : std::string("no object")) + " is ignored");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    // Read before StopMain, which zeroes the time and clears timeSet_.
    double from = timeSet_ ? main_.time : 0;
    StopMain();
    main_.clip = clip;
    main_.time = from;
    main_.restart = true;
    main_.running = false;
    state_ = clip ? State::Playing : State::Stopped;
    paused_ = false;
}

void AudioSource::PlayDelayed(float delay) {
    // Play comes first because its StopMain resets delay_.
    Play();
    if (state_ != State::Playing) return;
    delay_ = std::isfinite(delay) ? std::max(0.0f, delay) : 0.0f;
    if (delay_ > 0) state_ = State::Waiting;
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot || !CanPlay("PlayOneShot")) return;
    Voice& v = oneShots_.emplace_back();
    v.clip = oneShot;
    v.volumeScale = std::isfinite(volumeScale) ? std::clamp(volumeScale, 0.0f, 1.0f) : 1.0f;
    v.oneShot = true;
    v.restart = true;
}

// Leaves one-shots and paused_ alone, so a new Play does not cut off layered sounds.
void AudioSource::StopMain() {
    Silence(main_);
    main_.clip = nullptr;
    main_.time = 0;
    main_.wholeRestart = false;
    state_ = State::Stopped;
    delay_ = 0;
    timeSet_ = false;
}

void AudioSource::Stop() {
    StopMain();
    for (Voice& v : oneShots_) Silence(v);
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    return !paused_ && (state_ != State::Stopped || !oneShots_.empty());
}

void AudioSource::set_time(float seconds) {
    double t = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0;
    if (AudioClip* c = clip.get()) t = std::min(t, c->lengthAsDouble());
    main_.time = t;
    main_.wholeRestart = false;  // the jump wins over a pending wrap
    timeSet_ = true;
    if (state_ == State::Playing) main_.restart = true;
}

void AudioSource::OnEnable() {
    AudioSystem::Register(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    AudioSystem::Unregister(this);
}

double AudioSource::Speed() const {
    return std::isfinite(pitch) ? std::clamp(pitch, 0.0f, kMaxPitch) : 1.0;
}

// A looping 2 s clip at 1.9 s, moved by 0.3 s, reaches 2.2 s and wraps to 0.2 s. A looping clip of
// zero length ends instead, which keeps a zero divisor out of fmod.
bool AudioSource::Progress(Voice& v, double seconds) {
    AudioClip* c = v.clip.get();
    if (!c) return false;
    double length = c->lengthAsDouble();
    v.time += seconds;
    if (v.time < length) return true;
    bool loops = !v.oneShot && loop && length > 0;
    if (!loops) return false;
    v.time = std::fmod(v.time, length);
    // A channel that started part-way, or without looping, cannot wrap by itself: it starts
    // again whole and looping, so later passes are seamless.
    if (v.channel >= 0 && !v.channelLoops) v.restart = v.wholeRestart = true;
    return true;
}

void AudioSource::Advance(double dt) {
    // A new clip given to a playing source ends what it played.
    if (state_ != State::Stopped && main_.clip.get() != clip.get()) StopMain();
    if (paused_) return;
    if (state_ != State::Stopped) timeSet_ = false;  // the position moves on from here
    double speed = Speed();
    double clipSeconds = dt * speed;
    if (!main_.running) clipSeconds = 0;
    if (state_ == State::Waiting && main_.running) {
        // The delay ignores pitch, but its overshoot becomes clip time: with 0.01 s left, a 0.03 s
        // frame at speed 2 puts the clip 0.04 s in.
        delay_ -= dt;
        if (delay_ > 0) {
            clipSeconds = 0;
        } else {
            state_ = State::Playing;
            clipSeconds = -delay_ * speed;
            delay_ = 0;
        }
    }
    if (state_ == State::Playing && !Progress(main_, clipSeconds)) StopMain();
    for (Voice& v : oneShots_) {
        if (!v.running || Progress(v, dt * speed)) continue;
        Silence(v);
        // A null clip marks the voice for erase_if below, so the vector does not change while the
        // loop walks it.
        v.clip = nullptr;
    }
    std::erase_if(oneShots_, [](const Voice& v) { return !v.clip; });
}

// Also works on a voice without a channel. Once Shutdown has emptied the owner list, Owns is false
// and the mixer is not touched.
void AudioSource::Silence(Voice& v) {
    if (v.channel >= 0 && AudioSystem::Owns(v.channel, v.id)) {
        Mix_HaltChannel(v.channel);
        AudioSystem::ReleaseChannel(v.channel);
    }
    v.channel = -1;
    v.tail.reset();  // only once the channel no longer reads it
}

void AudioSource::StartChannel(Voice& v) {
    Silence(v);
    v.restart = false;
    AudioClip* c = v.clip.get();
    double speed = Speed();
    Mix_Chunk* full = c ? c->chunk(speed) : nullptr;
    if (!full) return;
    int frameBytes = AudioSystem::deviceFrameBytes();
    double from = v.wholeRestart ? 0 : v.time;
    v.wholeRestart = false;
    // In 64 bits: a late start in a long clip at a low pitch passes 32-bit sample counts.
    auto frames = SaturatingCast<uint64_t>(from / speed * AudioSystem::deviceFrequency());
    // The chunk is already resampled to speed, hence the division: 3 s into a clip at speed 1.5 is
    // 2 s of samples, or 44100 frames at 22050 Hz and 88200 bytes at 2 bytes a frame. The cap at
    // alen keeps the offset within the buffer.
    auto offset = static_cast<Uint32>(
        std::min(frames * static_cast<uint64_t>(frameBytes), static_cast<uint64_t>(full->alen)));
    Mix_Chunk* play = full;
    int loops = !v.oneShot && loop ? -1 : 0;
    if (offset > 0) {
        // The tail borrows the full chunk's samples (allocated is 0), so it must not outlive them.
        // It plays once, since looping it would repeat only the tail; Progress asks for a whole
        // restart at the wrap.
        v.tail = std::make_unique<Mix_Chunk>(
            Mix_Chunk{0, full->abuf + offset, full->alen - offset, MIX_MAX_VOLUME});
        play = v.tail.get();
        loops = 0;
    }
    v.id = AudioSystem::NextVoiceId();
    v.channel = AudioSystem::TakeChannel(v.id);
    v.channelLoops = loops != 0;
    v.channelSpeed = speed;
    v.channelPaused = false;
    if (Mix_PlayChannel(v.channel, play, loops) < 0) {
        Debug::LogError(std::string("AudioSource: the mixer refused a sound: ") + Mix_GetError());
        Silence(v);
    }
}

void AudioSource::SoundVoice(Voice& v, bool audible) {
    if (!audible) {
        Silence(v);
        return;
    }
    bool pausedNow = paused_ || AudioSystem::paused();
    if (v.channel >= 0 && v.channelSpeed != Speed()) v.restart = true;
    // A paused voice starts once it resumes, so no sample of it slips out meanwhile.
    if (v.restart && !pausedNow) StartChannel(v);
    if (v.channel < 0) return;  // no samples to sound
    if (v.channelLoops && !loop && !v.oneShot) {
        // Looping was switched off: let the current pass end.
        double left = (v.clip ? v.clip->lengthAsDouble() - v.time : 0) / std::max(Speed(), 1e-3);
        // The time left is in clip seconds, so it is divided by speed: 0.5 s at speed 2 expires
        // after 250 ms. The minimum of 1 matters because -1 would mean no expiry.
        Mix_ExpireChannel(v.channel, std::max(1, SaturatingCast<int>(left * 1000)));
        v.channelLoops = false;
    }
    if (pausedNow != v.channelPaused) {
        pausedNow ? Mix_Pause(v.channel) : Mix_Resume(v.channel);
        v.channelPaused = pausedNow;
    }
    float level = mute ? 0.0f : volume * v.volumeScale * AudioSystem::volume;
    level = level >= 0 ? std::min(level, 1.0f) : 0.0f;  // a bad volume (NaN too) is silence
    // Full level gives 64 of the mixer's 128, as kBusGain is 0.5; MasterBus::Limit restores the
    // loudness after the mix.
    Mix_Volume(v.channel,
               static_cast<int>(std::lround(level * MasterBus::kBusGain * MIX_MAX_VOLUME)));
}

void AudioSource::Sound(bool device) {
    // Repeated from Advance, because clip may change between the two passes of a frame.
    if (state_ != State::Stopped && main_.clip.get() != clip.get()) StopMain();
    if (device) {
        // A waiting voice is inaudible and keeps its restart flag, so its channel starts once the
        // delay ends.
        SoundVoice(main_, state_ == State::Playing);
        for (Voice& v : oneShots_) SoundVoice(v, true);
    }
    // A held voice has not started on the mixer, so its clock waits too; so does every voice
    // while the device is still opening.
    if (paused_ || AudioSystem::paused() || AudioSystem::deviceOpening()) return;
    main_.running = true;
    for (Voice& v : oneShots_) v.running = true;
}

}  // namespace platform
