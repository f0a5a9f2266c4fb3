#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/color.h"

namespace platform {

enum class TextureWrapMode { Repeat, Clamp };
enum class FilterMode { Point, Bilinear };

// An RGBA8 image kept on the CPU (so headless runs can read it) and uploaded to GL on first
// use and after Apply().
class Texture2D : public Object {
public:
    Texture2D(int width, int height, Color fill = Color::white());
    ~Texture2D() override;

    // PNG (or any format stb_image reads), within FileReader's limits and kMaxDecodedSide; null
    // when the file is missing, damaged or too large, with the reason in *error, or logged with
    // the file's name when error is null.
    static std::unique_ptr<Texture2D> Load(const std::string& path, std::string* error = nullptr);
    // The same from an encoded image in memory (a model's), at most kMaxDecodedSide pixels a
    // side; label names it in the logged message.
    static constexpr int kMaxDecodedSide = 8192;
    static std::unique_ptr<Texture2D> Decode(const uint8_t* bytes, size_t size,
                                             const std::string& label,
                                             std::string* error = nullptr);
    // A 1×1 texture of that colour; whiteTexture stands for "no texture" (the UI
    // batches untextured graphics under it); such draws skip the texture fetch.
    static std::unique_ptr<Texture2D> Solid(Color color);
    static Texture2D* whiteTexture();

    int width() const { return width_; }
    int height() const { return height_; }
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    FilterMode filterMode = FilterMode::Bilinear;

    Color GetPixel(int x, int y) const;  // (0, 0) is the bottom-left pixel, as in GL
    void SetPixel(int x, int y, Color c);
    // A larger size (never smaller) keeping the pixels at their places from the bottom-left
    // corner and filling the rest with `fill`; sent to GL whole at the next use.
    void Grow(int width, int height, Color fill = Color::clear());
    const std::vector<uint8_t>& pixels() const { return pixels_; }  // bottom row first
    // Sends changed pixels and settings to GL at the next use.
    void Apply() { ++version_; }

    // Binds to a texture unit, uploading first when needed. GL only. Without mipmaps, the unit
    // samples the full-size level alone (a sampler object with this texture's wrap and filter).
    void Bind(int unit, bool mipmaps = true) const;

private:
    // Takes stb_image's RGBA output (bottom row first) and frees it, or says why there is none.
    static std::unique_ptr<Texture2D> FromDecoded(uint8_t* data, int w, int h,
                                                  const std::string& label, std::string* error);
    int width_, height_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
    mutable uint64_t uploaded_ = 0;
    mutable unsigned glId_ = 0;
    mutable uint32_t generation_ = 0;
};

}  // namespace platform
