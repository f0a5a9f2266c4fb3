#include "platform/audio/audio_system.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace platform {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;
constexpr int kFirstChannels = 16;

bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogError(std::string("Audio: no sound device (") + SDL_GetError() +
                        "); the game runs silent");
        return false;
    }
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
        Debug::LogError(std::string("Audio: the mixer cannot open the sound device (") +
                        Mix_GetError() + "); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    return true;
}

}  // namespace

void AudioSystem::Install() {
    // Time moves at the start of the frame, covering the frame just gone; the mixer follows
    // once the frame's plays and stops have been asked for.
    Engine::AddSystem(Phase::Input, "audio.advance",
                      [](float) { Advance(Time::unscaledDeltaTime()); });
    Engine::AddSystem(Phase::Render, "audio.sound", [](float) { Sound(); });
    if (deviceOpen_ || Application::isHeadless || !OpenDevice()) return;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    deviceFrequency_ = frequency;
    deviceFrameBytes_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    channelOwners_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
    deviceOpen_ = true;
}

void AudioSystem::Shutdown() {
    Engine::RemoveSystem("audio.advance");
    Engine::RemoveSystem("audio.sound");
    if (!deviceOpen_) return;
    for (AudioSource* s : sources_) {
        AudioSource::Silence(s->main_);
        for (auto& v : s->oneShots_) AudioSource::Silence(v);
    }
    Mix_HaltChannel(-1);
    AudioClip::ReleaseAllChunks();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    channelOwners_.clear();
    deviceOpen_ = false;
    deviceFrequency_ = deviceFrameBytes_ = 0;
}

void AudioSystem::SetPaused(bool paused) {
    paused_ = paused;
}

void AudioSystem::Register(AudioSource* source) {
    if (source->index_ >= 0) return;
    source->index_ = static_cast<int>(sources_.size());
    sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    if (source->index_ < 0) return;
    auto at = static_cast<size_t>(source->index_);
    sources_[at] = sources_.back();
    sources_[at]->index_ = source->index_;
    sources_.pop_back();
    source->index_ = -1;
}

int AudioSystem::TakeChannel(uint64_t voiceId) {
    auto free = std::find(channelOwners_.begin(), channelOwners_.end(), 0u);
    if (free == channelOwners_.end()) {
        size_t had = channelOwners_.size();
        channelOwners_.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(had * 2))),
                              0);
        free = channelOwners_.begin() + static_cast<long>(had);
    }
    *free = voiceId;
    return static_cast<int>(free - channelOwners_.begin());
}

bool AudioSystem::Owns(int channel, uint64_t voiceId) {
    return channel >= 0 && static_cast<size_t>(channel) < channelOwners_.size() &&
           channelOwners_[static_cast<size_t>(channel)] == voiceId;
}

void AudioSystem::ReleaseChannel(int channel) {
    channelOwners_[static_cast<size_t>(channel)] = 0;
}

void AudioSystem::ForgetClip(const AudioClip* clip) {
    for (AudioSource* s : sources_) {
        if (s->main_.clip.get() == clip) AudioSource::Silence(s->main_);
        for (auto& v : s->oneShots_)
            if (v.clip.get() == clip) AudioSource::Silence(v);
    }
}

void AudioSystem::Advance(float dt) {
    if (paused_) return;
    for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->Advance(dt);
}

void AudioSystem::Sound() {
    // Runs headless too: the pass is what starts the clock of newly played voices.
    for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->Sound(deviceOpen_);
}

}  // namespace platform
