#include "platform/audio/audio_system.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/master_bus.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace platform {

namespace {

// Every clip is decoded whole into the device's format, so the format sets the sound's memory:
// the game's clips are mono at 22 kHz or less and nothing is panned, so a mono device at that
// rate loses nothing and holds a quarter of what 44.1 kHz stereo would.
constexpr int kFrequency = 22050;
constexpr int kChannels = 1;
constexpr int kChunkFrames = 1024;
constexpr int kFirstChannels = 16;

#if defined(__linux__) && !defined(__ANDROID__)
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card the desktop's ALSA prints a screenful of its own errors while SDL probes
// it; the game's one line says why it is silent. SDL loads the same copy of the library, so
// its handler is set here once, and the library stays loaded for it.
void QuietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&IgnoreAlsaError);
}
#else
void QuietAlsa() {}
#endif

// What the opening thread found; read by the main thread only after joining it.
std::string openError;

// Runs on its own thread: probing the drivers and starting the device's thread take a tenth of
// a second or more, which the first frame must not wait for.
bool OpenDevice() {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        openError = std::string("no sound device (") + SDL_GetError() + ")";
        return false;
    }
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, kChunkFrames) != 0) {
        openError = std::string("the mixer cannot open the sound device (") + Mix_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    return true;
}

// Runs on the device's thread after the mixer has summed its channels; 16-bit, as opened.
void LimitMix(void*, Uint8* stream, int bytes) {
    MasterBus::Limit(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / 2);
}

// Set by the opening thread as its last act, so the main thread joins it without waiting.
std::atomic<bool> openerDone{false};

int RunOpener(void*) {
    bool opened = OpenDevice();
    openerDone = true;
    return opened ? 1 : 0;
}

}  // namespace

void AudioSystem::Install() {
    // Time moves at the start of the frame, covering the frame just gone; the mixer follows
    // once the frame's plays and stops have been asked for.
    Engine::AddSystem(Phase::Input, "audio.advance",
                      [](float) { Advance(Time::unscaledDeltaTime()); });
    Engine::AddSystem(Phase::Render, "audio.sound", [](float) { Sound(); });
    if (deviceOpen_ || opener_ || Application::isHeadless) return;
    openerDone = false;
    opener_ = SDL_CreateThread(RunOpener, "audio open", nullptr);
    if (!opener_) {
        openError = std::string("cannot start opening the sound device (") + SDL_GetError() + ")";
        Debug::LogError("Audio: " + openError + "; the game runs silent");
    }
}

bool AudioSystem::WaitForDevice() {
    AdoptDevice();
    return deviceOpen_;
}

void AudioSystem::AdoptDevice() {
    if (!opener_) return;
    int opened = 0;
    SDL_WaitThread(opener_, &opened);
    opener_ = nullptr;
    if (!opened) {
        Debug::LogError("Audio: " + openError + "; the game runs silent");
        return;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    deviceFrequency_ = frequency;
    deviceFrameBytes_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    channelOwners_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
    Mix_SetPostMix(LimitMix, nullptr);
    deviceOpen_ = true;
}

void AudioSystem::Shutdown() {
    Engine::RemoveSystem("audio.advance");
    Engine::RemoveSystem("audio.sound");
    AdoptDevice();  // an exit right after the start waits for the opening thread
    if (!deviceOpen_) return;
    for (AudioSource* s : sources_) {
        AudioSource::Silence(s->main_);
        for (auto& v : s->oneShots_) AudioSource::Silence(v);
    }
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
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
    if (opener_ && openerDone) AdoptDevice();
    // Runs headless too: the pass is what starts the clock of newly played voices.
    for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->Sound(deviceOpen_);
}

}  // namespace platform
