#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"

struct Mix_Chunk;

namespace platform {

// A sound from a WAV or OGG file. Its length is known with or without a sound device; the
// samples are decoded for the mixer at load when a device is open, else at the first play
// after one opens.
class AudioClip : public Object {
public:
    // Null, with the reason in error, when the file is missing or is no readable WAV or OGG.
    static std::unique_ptr<AudioClip> Load(const std::string& file, std::string& error);
    ~AudioClip() override;

    float length() const { return static_cast<float>(length_); }
    double lengthAsDouble() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }

    // The samples in the open device's format, decoded on first use and resampled once per
    // playback speed; null without a device, at a standstill, or when the file cannot be decoded
    // (logged once).
    Mix_Chunk* chunk(double speed = 1);
    // Frees the decoded samples of every clip before the device closes.
    static void ReleaseAllChunks();

private:
    AudioClip() = default;
    std::string file_;
    double length_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    Mix_Chunk* chunk_ = nullptr;
    bool decodeFailed_ = false;
    struct Resampled {
        long speedKey;  // hundredths
        std::vector<int16_t> samples;
        std::unique_ptr<Mix_Chunk> chunk;
    };
    std::vector<Resampled> resampled_;
};

}  // namespace platform
