#include <SDL2/SDL_mixer.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/audio_types.h"
#include "platform/audio/master_bus.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene_loader.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// A play asked between frames is started by the next frame's sound pass, so the first frame
// after it adds no time: n frames later the source is n - 1 frames in.

void Put(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A silent PCM WAV file of the given shape.
void WriteWav(const std::string& path, int rate, int channels, int bits, double seconds) {
    uint32_t frameBytes = static_cast<uint32_t>(channels * bits / 8);
    uint32_t dataBytes = static_cast<uint32_t>(rate * seconds) * frameBytes;
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    Put(out, 36 + dataBytes, 4);
    out << "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, static_cast<uint32_t>(channels), 2);
    Put(out, static_cast<uint32_t>(rate), 4);
    Put(out, static_cast<uint32_t>(rate) * frameBytes, 4);
    Put(out, frameBytes, 2);
    Put(out, static_cast<uint32_t>(bits), 2);
    out << "data";
    Put(out, dataBytes, 4);
    out << std::string(dataBytes, bits == 8 ? '\x80' : '\0');
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/audio-test-XXXXXX";
        folder = mkdtemp(pattern);
        Debug::SetListener([this](bool, const std::string& line) { log.push_back(line); });
        AudioSystem::Install();
        halfSecond = LoadClip(Wav("half.wav", 8000, 1, 16, 0.5));
    }
    void TearDown() override {
        Scenes::ResetAll();
        Engine::Reset();
        clips.clear();
        Resources::UnloadAll();
        Application::assetPath.clear();
        AudioSystem::Shutdown();
        AudioSystem::SetPaused(false);
        Application::isHeadless = true;
        Debug::SetListener(nullptr);
        fs::remove_all(folder);
    }
    std::string Wav(const std::string& name, int rate, int channels, int bits, double seconds) {
        std::string path = folder + "/" + name;
        WriteWav(path, rate, channels, bits, seconds);
        return path;
    }
    AudioClip* LoadClip(const std::string& path) {
        std::string error;
        auto clip = AudioClip::Load(path, error);
        EXPECT_TRUE(clip) << error;
        clips.push_back(std::move(clip));
        return clips.back().get();
    }
    AudioSource* MakeSource(AudioClip* clip) {
        auto* source = Scenes::Active().CreateObject("speaker")->AddComponent<AudioSource>();
        source->clip = clip;
        return source;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(kFrame);
    }

    std::string folder;
    std::vector<std::string> log;
    std::vector<std::unique_ptr<AudioClip>> clips;
    AudioClip* halfSecond = nullptr;
};

TEST_F(AudioTest, ClipLengthWithoutADevice) {
    struct Case {
        std::string path;
        float length;
        int frequency, channels;
    };
    const Case cases[] = {
        {Wav("mono16.wav", 8000, 1, 16, 0.5), 0.5f, 8000, 1},
        {Wav("stereo8.wav", 11025, 2, 8, 0.25), 0.25f, 11025, 2},
        {std::string(SS_TEST_DATA_DIR) + "/tone_1s.ogg", 1.0f, 22050, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        AudioClip* clip = LoadClip(c.path);
        ASSERT_TRUE(clip);
        EXPECT_NEAR(clip->length(), c.length, 1e-3);
        EXPECT_EQ(clip->frequency(), c.frequency);
        EXPECT_EQ(clip->channels(), c.channels);
    }
}

TEST_F(AudioTest, UnreadableFilesAreRefusedWithTheirName) {
    std::string ogg = std::string(SS_TEST_DATA_DIR) + "/tone_1s.ogg";
    std::string wav = Wav("ok.wav", 8000, 1, 16, 0.1);
    auto cut = [&](const std::string& from, const std::string& name, size_t bytes) {
        std::ifstream in(from, std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(folder + "/" + name, std::ios::binary) << all.substr(0, bytes);
        return folder + "/" + name;
    };
    std::ofstream(folder + "/text.wav") << "hello, not a sound";
    const std::string bad[] = {
        folder + "/missing.wav",    folder + "/text.wav",    cut(wav, "empty.wav", 0),
        cut(wav, "header.wav", 20), cut(ogg, "cut.ogg", 60),
    };
    for (const std::string& path : bad) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_FALSE(AudioClip::Load(path, error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

TEST_F(AudioTest, SourceStopsAtItsClipsEndAndPitchScalesProgress) {
    struct Case {
        float pitch, speed;
        int stillPlayingAfter, stoppedAfter;  // frames
    };
    for (Case c : {Case{1, 1, 30, 32}, Case{2, 2, 15, 17}, Case{0.5f, 0.5f, 60, 62},
                   Case{10, AudioSource::kMaxPitch, 10, 12}}) {
        SCOPED_TRACE(c.pitch);
        AudioSource* s = MakeSource(halfSecond);
        s->pitch = c.pitch;
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        Frames(c.stillPlayingAfter);
        EXPECT_TRUE(s->isPlaying());
        EXPECT_NEAR(s->time(), (c.stillPlayingAfter - 1) * kFrame * c.speed, 1e-4);
        Frames(c.stoppedAfter - c.stillPlayingAfter);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(s->time(), 0.0f);
    }
}

TEST_F(AudioTest, LoopKeepsPlayingUntilItsFlagIsCleared) {
    AudioSource* s = MakeSource(halfSecond);
    s->loop = true;
    s->Play();
    Frames(40);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 39 * kFrame - 0.5f, 1e-4);
    // Cleared mid-pass, the loop ends after the current pass.
    s->loop = false;
    Frames(20);
    EXPECT_TRUE(s->isPlaying());
    Frames(2);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, DelayedPlayStartsAfterItsDelay) {
    AudioSource* s = MakeSource(halfSecond);
    s->PlayDelayed(0.25f);
    EXPECT_TRUE(s->isPlaying());  // busy while it waits
    Frames(14);
    EXPECT_EQ(s->time(), 0.0f);
    Frames(16);
    EXPECT_NEAR(s->time(), 29 * kFrame - 0.25f, 1e-4);
    Frames(17);  // past 0.25 s of waiting and 0.5 s of clip
    EXPECT_FALSE(s->isPlaying());

    // A start position holds through the wait.
    s->set_time(0.3f);
    s->PlayDelayed(0.1f);
    Frames(7);
    EXPECT_EQ(s->time(), 0.3f);
    Frames(6);
    EXPECT_NEAR(s->time(), 0.3f + 12 * kFrame - 0.1f, 1e-4);
    Frames(6);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PauseKeepsTheTimeAndUnPauseGoesOn) {
    AudioSource* s = MakeSource(halfSecond);
    s->Play();
    Frames(13);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Frames(60);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4);
    s->UnPause();
    Frames(17);
    EXPECT_TRUE(s->isPlaying());
    Frames(2);
    EXPECT_FALSE(s->isPlaying());

    // The global pause holds every source still, without counting them as stopped.
    s->Play();
    Frames(7);
    AudioSystem::SetPaused(true);
    Frames(60);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.1f, 1e-4);
    AudioSystem::SetPaused(false);
    Frames(6);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4);
}

TEST_F(AudioTest, TimeSetterStartsFromThere) {
    AudioSource* s = MakeSource(halfSecond);
    s->set_time(0.3f);
    EXPECT_EQ(s->time(), 0.3f);
    s->Play();
    Frames(7);
    EXPECT_NEAR(s->time(), 0.4f, 1e-4);
    Frames(7);
    EXPECT_FALSE(s->isPlaying());

    // A plain Play starts from the beginning again; a set on a playing source jumps.
    s->Play();
    Frames(4);
    EXPECT_NEAR(s->time(), 3 * kFrame, 1e-4);
    s->set_time(0.45f);
    Frames(4);
    EXPECT_FALSE(s->isPlaying());
    s->set_time(-3);
    EXPECT_EQ(s->time(), 0.0f);
    s->set_time(9);
    EXPECT_EQ(s->time(), 0.5f);
}

TEST_F(AudioTest, OneShotsLayerOverTheClip) {
    AudioClip* tenth = LoadClip(Wav("tenth.wav", 8000, 1, 16, 0.1));
    AudioSource* s = MakeSource(halfSecond);
    s->PlayOneShot(tenth, 0.5f);
    EXPECT_TRUE(s->isPlaying());
    Frames(3);
    EXPECT_EQ(s->time(), 0.0f);  // the source's own clip is not playing
    Frames(5);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    s->PlayOneShot(tenth);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, EnablingPlaysOnAwakeAndDisablingStops) {
    GameObject* go = Scenes::Active().CreateObject("speaker");
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = halfSecond;
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(log.size(), 1u);
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    s->set_enabled(false);
    EXPECT_FALSE(s->isPlaying());

    // Another clip given to a playing source ends what it played.
    s->set_enabled(true);
    Frames(3);
    s->clip = LoadClip(Wav("other.wav", 8000, 1, 16, 0.2));
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, DeviceSoundsTheSourcesOnMixerChannels) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Application::isHeadless = false;
    AudioSystem::Install();
    ASSERT_TRUE(AudioSystem::WaitForDevice());
    AudioClip* ogg = LoadClip(std::string(SS_TEST_DATA_DIR) + "/tone_1s.ogg");
    EXPECT_NEAR(ogg->length(), 1.0f, 1e-3);

    std::vector<AudioSource*> sources;
    for (int i = 0; i < 20; ++i) sources.push_back(MakeSource(i % 2 ? ogg : halfSecond));
    for (AudioSource* s : sources) s->Play();
    sources[0]->set_time(0.25f);  // from a start position
    sources[1]->loop = true;
    sources[3]->pitch = 2;
    Frames(1);
    EXPECT_EQ(Mix_Playing(-1), 20);  // more channels than at first
    // Every voice starts at its own position: the start position as a quarter second left,
    // twice the speed as the second clip resampled to half its length, the rest whole.
    // A quarter of a second can fall between two frames; what is left keeps the half frame.
    auto frameBytes = static_cast<Uint32>(AudioSystem::deviceFrameBytes());
    auto second = static_cast<Uint32>(AudioSystem::deviceFrequency()) * frameBytes;
    Uint32 quarterLeft = (second / 4 + frameBytes - 1) / frameBytes * frameBytes;
    std::map<Uint32, int> lengths;
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
        if (Mix_Playing(ch)) ++lengths[Mix_GetChunk(ch)->alen];
    EXPECT_EQ(lengths, (std::map<Uint32, int>{{quarterLeft, 1}, {second / 2, 10}, {second, 9}}));
    sources[2]->Pause();
    AudioSystem::SetPaused(true);
    Frames(1);
    EXPECT_EQ(Mix_Paused(-1), 20);
    AudioSystem::SetPaused(false);
    Frames(1);
    EXPECT_EQ(Mix_Paused(-1), 1);
    for (size_t i = 2; i < sources.size(); ++i) sources[i]->Stop();
    Frames(1);
    EXPECT_EQ(Mix_Playing(-1), 2);

    // A clip that goes away while it sounds silences its channels first.
    clips.erase(clips.begin() + 1);
    Frames(1);
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_FALSE(sources[1]->isPlaying());
}

}  // namespace

namespace {

// Opens the dummy device for the rest of the test; whether it opened.
bool OpenDevice() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Application::isHeadless = false;
    AudioSystem::Install();
    return AudioSystem::WaitForDevice();
}

// The lengths of the samples on every channel that plays.
std::vector<Uint32> PlayingLengths() {
    std::vector<Uint32> lengths;
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
        if (Mix_Playing(ch)) lengths.push_back(Mix_GetChunk(ch)->alen);
    return lengths;
}

Uint32 DeviceBytes(double seconds) {
    return static_cast<Uint32>(seconds * AudioSystem::deviceFrequency()) *
           static_cast<Uint32>(AudioSystem::deviceFrameBytes());
}

}  // namespace

TEST_F(AudioTest, ALoopStartedPartWayRestartsWholeAtItsWrap) {
    ASSERT_TRUE(OpenDevice());
    AudioSource* s = MakeSource(halfSecond);
    s->loop = true;
    s->set_time(0.4f);
    s->Play();
    Frames(1);
    EXPECT_EQ(PlayingLengths(), std::vector<Uint32>{DeviceBytes(0.1)});
    Frames(7);  // past the wrap
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(PlayingLengths(), std::vector<Uint32>{DeviceBytes(0.5)});
}

TEST_F(AudioTest, PlaysAskedDuringTheGlobalPauseStartWhenItEnds) {
    ASSERT_TRUE(OpenDevice());
    AudioSystem::SetPaused(true);
    AudioSource* s = MakeSource(halfSecond);
    s->Play();
    Frames(3);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Mix_Playing(-1), 0);
    AudioSystem::SetPaused(false);
    Frames(1);
    EXPECT_EQ(PlayingLengths(), std::vector<Uint32>{DeviceBytes(0.5)});
    EXPECT_EQ(Mix_Paused(-1), 0);
}

TEST_F(AudioTest, SourcesAndClipsComeFromSceneFiles) {
    RegisterAudioTypes();
    Application::assetPath = folder;
    fs::create_directories(folder + "/Sounds");
    WriteWav(folder + "/Sounds/Beep.wav", 8000, 1, 16, 0.25);
    fs::copy_file(std::string(SS_TEST_DATA_DIR) + "/tone_1s.ogg", folder + "/Sounds/Tone.ogg");
    std::ofstream(folder + "/Sounds/Broken.wav") << "RIFF but nothing more";

    auto scene = [](const std::string& clip) {
        return R"({ "objects": [ { "id": 1, "name": "Speaker", "components": [
            { "type": "AudioSource", "fields": { "clip": {"asset": ")" +
               clip + R"("}, "volume": 0.5, "pitch": 1.5, "loop": true, "mute": true } } ] } ] })";
    };
    for (auto [path, length] : {std::pair{"Sounds/Beep", 0.25f}, std::pair{"Sounds/Tone", 1.0f}}) {
        SCOPED_TRACE(path);
        LoadResult r = SceneLoader::LoadText(scene(path), "speaker.scene.json", Scenes::Active());
        ASSERT_TRUE(r.ok()) << r.error;
        auto* s = r.roots.at(0)->GetComponent<AudioSource>();
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(s->clip);
        EXPECT_NEAR(s->clip->length(), length, 1e-3);
        EXPECT_EQ(s->clip.get(), Resources::Load<AudioClip>(path));  // loaded once
        EXPECT_EQ(s->volume, 0.5f);
        EXPECT_EQ(s->pitch, 1.5f);
        EXPECT_TRUE(s->loop);
        EXPECT_TRUE(s->mute);
        EXPECT_TRUE(s->isPlaying());  // plays on awake
    }

    for (const char* bad : {"Sounds/Broken", "Sounds/Missing"}) {
        SCOPED_TRACE(bad);
        LoadResult r = SceneLoader::LoadText(scene(bad), "speaker.scene.json", Scenes::Active());
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find(bad), std::string::npos) << r.error;
    }
}

TEST_F(AudioTest, PlaysAskedWhileTheDeviceOpensStartFromTheirFirstSampleOnceItIs) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Application::isHeadless = false;
    AudioSystem::Install();
    ASSERT_TRUE(AudioSystem::deviceOpening());  // the frames do not wait for it
    AudioSource* s = MakeSource(halfSecond);
    s->Play();
    s->PlayOneShot(halfSecond, 0.5f);
    Frames(2);
    // The dummy device takes a tenth of a second to open and these frames far less, so the
    // clocks are normally held through them; either way the voices start whole.
    bool heldThrough = AudioSystem::deviceOpening();
    if (heldThrough) {
        EXPECT_EQ(s->time(), 0.0f);
    }
    EXPECT_TRUE(s->isPlaying());
    ASSERT_TRUE(AudioSystem::WaitForDevice());
    EXPECT_FALSE(AudioSystem::deviceOpening());
    Frames(1);
    EXPECT_EQ(PlayingLengths(), (std::vector<Uint32>{DeviceBytes(0.5), DeviceBytes(0.5)}));
    if (heldThrough) {
        Frames(3);
        EXPECT_NEAR(s->time(), 3 * kFrame, 1e-4);
    }
}

TEST_F(AudioTest, ADeviceThatCannotOpenSaysSoOnceAndTheGameRunsSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Application::isHeadless = false;
    AudioSystem::Install();
    AudioSource* s = MakeSource(halfSecond);
    s->Play();
    EXPECT_FALSE(AudioSystem::WaitForDevice());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Frames(4);
    EXPECT_NEAR(s->time(), 3 * kFrame, 1e-4);  // the clock runs on without the device
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) {
                                return l.find("the game runs silent") != std::string::npos;
                            }),
              1);
}

TEST_F(AudioTest, TheSystemDriverFailingToOpenPrintsOnlyTheGamesLine) {
    // Without a sound card the desktop's driver fails to open; with one it opens. Either way
    // the terminal shows nothing but the game's own lines.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    Application::isHeadless = false;
    std::string captured = folder + "/stderr.txt";
    std::fflush(stderr);
    int terminal = dup(2);
    int file = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, 2);
    close(file);
    AudioSystem::Install();
    AudioSystem::WaitForDevice();
    std::fflush(stderr);
    dup2(terminal, 2);
    close(terminal);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ifstream in(captured);
    for (std::string line; std::getline(in, line);)
        EXPECT_EQ(line.rfind("[error] Audio: ", 0), 0u) << line;
}

namespace {

// The worst the game sums: the alarm's siren, the music and a blow's noise, each at full level,
// over 1.3 s at 44.1 kHz, added as the mixer does (each channel scaled by its volume, the sum
// clamped to 16 bits).
std::vector<int16_t> WorstMix(float channelGain) {
    constexpr int kRate = 44100;
    std::vector<int16_t> mix(kRate * 13 / 10);
    uint32_t noise = 1;
    for (size_t i = 0; i < mix.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        noise = noise * 1664525u + 1013904223u;
        const double alarm =
            std::sin(2 * M_PI * (700 * t - 180 / (2 * M_PI) * std::cos(2 * M_PI * t)));
        const double music =
            0.7 * std::sin(2 * M_PI * 110 * t) + 0.3 * std::sin(2 * M_PI * 660 * t);
        const double blow =
            (static_cast<double>(noise >> 8) / (1 << 24) * 2 - 1) * std::exp(-t / 0.3);
        const double sum = (alarm + music + blow) * channelGain * 32767;
        mix[i] = static_cast<int16_t>(std::clamp(std::lround(sum), -32768l, 32767l));
    }
    return mix;
}

size_t AtFullScale(const std::vector<int16_t>& samples) {
    return static_cast<size_t>(std::count_if(samples.begin(), samples.end(),
                                             [](int16_t s) { return s >= 32767 || s <= -32767; }));
}

TEST(MasterBusTest, TheWorstSumBendsBelowFullScaleAndQuietSoundPassesUnchanged) {
    std::vector<int16_t> straight = WorstMix(1);
    std::vector<int16_t> bus = WorstMix(MasterBus::kBusGain);
    MasterBus::Limit(bus.data(), bus.size());
    EXPECT_GT(AtFullScale(straight), straight.size() / 20);  // cut flat without the bus
    EXPECT_EQ(AtFullScale(bus), 0u);
    for (size_t i = 1; i < bus.size(); ++i) {  // louder stays louder: bent, never folded
        const bool bothUncut = std::abs(straight[i]) < 32767 && std::abs(straight[i - 1]) < 32767;
        if (bothUncut && straight[i] > straight[i - 1]) {
            ASSERT_GE(bus[i], bus[i - 1]) << i;
        }
    }

    // Below the knee the limiter gives back what one channel put in, to the bus's rounding.
    std::vector<int16_t> quiet;
    for (int v = -19000; v <= 19000; v += 250) quiet.push_back(static_cast<int16_t>(v));
    std::vector<int16_t> onBus;
    for (int16_t v : quiet)
        onBus.push_back(static_cast<int16_t>(std::lround(v * MasterBus::kBusGain)));
    MasterBus::Limit(onBus.data(), onBus.size());
    for (size_t i = 0; i < quiet.size(); ++i) EXPECT_NEAR(onBus[i], quiet[i], 2) << quiet[i];
}

}  // namespace
