/*
 * Loads WAV and OGG files as clips and hands the mixer their decoded samples. Load recognises the
 * format by its first bytes and reads length, rate and channels without needing an audio device.
 * Playable samples are made separately by chunk, which needs an open device, keeps what it decodes
 * and adds a resampled copy for each other speed. liveClips lets ReleaseAllChunks free the samples
 * of every living clip while the clips themselves stay usable.
 */
#include "platform/audio/audio_clip.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/core/debug.h"
#include "platform/core/file_reader.h"

// The decoder itself is compiled here, last, so its internal macros touch nothing above.
#include <stb_vorbis.h>

namespace platform {

namespace {

// Clips alive now, so the decoded samples can all go before the device closes. Constant
// initialised, so it outlasts any cache of clips that is destroyed at exit.
constinit std::vector<AudioClip*> liveClips;

// The size test comes first so that short files are not read past their end: "WAVE" at 8 needs 12
// bytes.
bool StartsWith(const std::vector<unsigned char>& bytes, size_t at, std::string_view magic) {
    return bytes.size() >= at + magic.size() &&
           std::equal(magic.begin(), magic.end(), bytes.begin() + static_cast<long>(at));
}

struct Format {
    double length = 0;
    int frequency = 0;
    int channels = 0;
};

// SDL decodes the whole file just to learn its size and format, so the samples are freed at once.
bool ReadWav(const std::vector<unsigned char>& bytes, Format& out, std::string& error) {
    SDL_AudioSpec wavFormat{};
    Uint8* samples = nullptr;
    Uint32 size = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL close rw itself, on failure too.
    if (!SDL_LoadWAV_RW(rw, 1, &wavFormat, &samples, &size)) {
        error = std::string("not a readable WAV file: ") + SDL_GetError();
        return false;
    }
    SDL_FreeWAV(samples);
    // 16-bit stereo has 16 / 8 * 2 = 4 bytes a frame, so 176400 bytes at 44100 Hz are 44100
    // frames, or 1 s.
    int frameBytes = SDL_AUDIO_BITSIZE(wavFormat.format) / 8 * wavFormat.channels;
    // Both are divisors below.
    if (frameBytes <= 0 || wavFormat.freq <= 0) {
        error = "a WAV file without samples per second or channels";
        return false;
    }
    out = {static_cast<double>(size / static_cast<Uint32>(frameBytes)) / wavFormat.freq,
           wavFormat.freq, wavFormat.channels};
    return true;
}

bool ReadOgg(const std::vector<unsigned char>& bytes, Format& out, std::string& error) {
    int code = 0;
    stb_vorbis* v =
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, nullptr);
    if (!v) {
        error = "not a readable OGG Vorbis file (decoder error " + std::to_string(code) + ")";
        return false;
    }
    stb_vorbis_info info = stb_vorbis_get_info(v);
    // Counted per channel, so 88200 at 44100 Hz is 2 s, mono or stereo.
    unsigned int frames = stb_vorbis_stream_length_in_samples(v);
    stb_vorbis_close(v);
    if (info.sample_rate == 0 || frames == 0) {
        error = "an OGG file without samples";
        return false;
    }
    out = {static_cast<double>(frames) / info.sample_rate, static_cast<int>(info.sample_rate),
           info.channels};
    return true;
}

}  // namespace

std::unique_ptr<AudioClip> AudioClip::Load(const std::string& file, std::string& error) {
    std::vector<unsigned char> bytes;
    if (!FileReader::ReadBytes(file, bytes, error)) {
        error = file + ": " + error;
        return nullptr;
    }
    Format format;
    bool ok = false;
    // RIFF is a container for other kinds of data too, so the type at byte 8 is checked as well.
    if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE"))
        ok = ReadWav(bytes, format, error);
    else if (StartsWith(bytes, 0, "OggS"))
        ok = ReadOgg(bytes, format, error);
    else
        error = "neither a WAV nor an OGG file";
    if (!ok) {
        error = file + ": " + error;
        return nullptr;
    }
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->file_ = file;
    clip->length_ = format.length;
    clip->frequency_ = format.frequency;
    clip->channels_ = format.channels;
    // Listed only once loading has succeeded; the destructor takes it off. A failed decode below
    // is logged and still leaves a loaded clip.
    liveClips.push_back(clip.get());
    // With a device, decode now (a scene's load) rather than at the first play mid-game.
    clip->chunk();
    return clip;
}

AudioClip::~AudioClip() {
    std::erase(liveClips, this);
    // Resampled copies are made only from a decoded chunk, so without one there is nothing to give
    // back.
    if (!chunk_) return;
    // Must come before the chunk is freed, while its samples still exist.
    AudioSystem::ForgetClip(this);
    Mix_FreeChunk(chunk_);
}

Mix_Chunk* AudioClip::chunk(double speed) {
    // A failure is remembered, so a broken file is not decoded and logged at each play.
    if (!chunk_ && !decodeFailed_ && AudioSystem::deviceOpen()) {
        chunk_ = Mix_LoadWAV(file_.c_str());
        if (!chunk_) {
            decodeFailed_ = true;
            Debug::LogError("AudioClip: cannot decode " + file_ + " (" + Mix_GetError() +
                            "); it stays silent");
        }
    }
    // Speeds are told apart in hundredths, which limits how many copies pile up: 0.996 rounds to
    // 100 and uses the original, while 0.004 rounds to 0 and gives no chunk.
    long key = std::lround(speed * 100);
    if (!chunk_ || key == 100) return chunk_;
    if (key <= 0) return nullptr;
    for (Resampled& r : resampled_)
        if (r.speedKey == key) return r.chunk.get();

    // The device plays 16-bit samples (the mixer is opened so); linear interpolation is
    // plenty for the small pitch shifts effects use.
    int channels = AudioSystem::deviceFrameBytes() / 2;
    const auto* in = reinterpret_cast<const int16_t*>(chunk_->abuf);
    size_t inFrames = chunk_->alen / static_cast<size_t>(AudioSystem::deviceFrameBytes());
    double step = static_cast<double>(key) / 100;
    // At speed 1.5, 44100 frames become 29400; at 0.5 they become 88200.
    auto outFrames = static_cast<size_t>(static_cast<double>(inFrames) / step);
    Resampled& r = resampled_.emplace_back();
    r.speedKey = key;
    r.samples.resize(outFrames * static_cast<size_t>(channels));
    for (size_t f = 0; f < outFrames; ++f) {
        double at = static_cast<double>(f) * step;
        auto i = static_cast<size_t>(at);
        // At step 1.5, output frame 3 lies at 4.5, halfway between frames 4 and 5. Past the last
        // frame there is no neighbour, so the last is repeated.
        size_t next = std::min(i + 1, inFrames - 1);
        double t = at - static_cast<double>(i);
        for (int c = 0; c < channels; ++c) {
            double a = in[i * channels + c], b = in[next * channels + c];
            r.samples[f * channels + c] = static_cast<int16_t>(std::lround(a + (b - a) * t));
        }
    }
    // The leading 0 tells the mixer that it does not own the buffer. r.samples does, so it must
    // not be resized from here on.
    r.chunk = std::make_unique<Mix_Chunk>(
        Mix_Chunk{0, reinterpret_cast<Uint8*>(r.samples.data()),
                  static_cast<Uint32>(r.samples.size() * sizeof(int16_t)), MIX_MAX_VOLUME});
    return r.chunk.get();
}

// Chunks handed out earlier are invalid after this. Clearing decodeFailed_ lets each clip try
// again when a device is next open.
void AudioClip::ReleaseAllChunks() {
    for (AudioClip* clip : liveClips) {
        if (clip->chunk_) Mix_FreeChunk(clip->chunk_);
        clip->chunk_ = nullptr;
        clip->decodeFailed_ = false;
        clip->resampled_.clear();
    }
}

}  // namespace platform
