/*
 * Keeps pictures as RGBA bytes in memory and copies them to GL when they are bound. Loading reads
 * the file, checks the size it claims, decodes it and takes over the pixels; each failure returns
 * null with a reason. Bind compares version_ with uploaded_, so pixels are sent again only after a
 * change or in a new GL context.
 */
#include "platform/render/texture2d.h"

// Private copy of the decoder so no other library can clash with its symbols.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <algorithm>
#include <cstring>

#include "platform/core/debug.h"
#include "platform/core/file_reader.h"
#include "platform/math/checked_cast.h"
#include "platform/render/display.h"
#include "platform/render/gl.h"

namespace platform {

namespace {
// Adding 0.5 rounds to the nearest byte: 0.5 becomes 127.5, then 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(ClampFinite(v, 0.0f, 1.0f) * 255.0f + 0.5f);  // NaN is 0
}

// The reason goes either to the caller's string or to the log, not both. The null result lets a
// caller refuse and return in one statement.
std::unique_ptr<Texture2D> Refused(const std::string& label, const std::string& why,
                                   std::string* error) {
    if (error)
        *error = why;
    else
        Debug::LogError("Texture " + label + ": " + why);
    return nullptr;
}

// A few bytes may claim a huge picture, and decoding it would take gigabytes: such a claim is
// refused before anything is made.
bool ClaimsTooMuch(bool known, int w, int h, const std::string& label, std::string* error) {
    // An image whose header cannot be read passes here, so that the decoder fails on it and
    // supplies the reason.
    if (!known || (w <= Texture2D::kMaxDecodedSide && h <= Texture2D::kMaxDecodedSide))
        return false;
    Refused(label,
            "the image is " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels, more than " + std::to_string(Texture2D::kMaxDecodedSide) + " a side",
            error);
    return true;
}
}  // namespace

// Sides below 1 become 1, so there is always at least one pixel and the clamps in GetPixel have a
// valid range.
Texture2D::Texture2D(int width, int height, Color fill)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = ToByte(fill.r);
        pixels_[i + 1] = ToByte(fill.g);
        pixels_[i + 2] = ToByte(fill.b);
        pixels_[i + 3] = ToByte(fill.a);
    }
}

// A texture name from an earlier context is left alone, as the number may now belong to something
// else.
Texture2D::~Texture2D() {
    if (glId_ && generation_ == Display::contextGeneration() && Display::hasContext())
        glDeleteTextures(1, &glId_);
}

// Takes ownership of data, which must come from stb_image and hold w x h pixels of four bytes, and
// frees it after the copy.
std::unique_ptr<Texture2D> Texture2D::FromDecoded(uint8_t* data, int w, int h,
                                                  const std::string& label, std::string* error) {
    if (!data) {
        const char* reason = stbi_failure_reason();
        std::string why = "cannot read the image";
        if (reason && *reason) why += std::string(" (") + reason + ")";
        return Refused(label, why, error);
    }
    auto texture = std::make_unique<Texture2D>(w, h);
    std::memcpy(texture->pixels_.data(), data, texture->pixels_.size());
    stbi_image_free(data);
    return texture;
}

std::unique_ptr<Texture2D> Texture2D::Load(const std::string& path, std::string* error) {
    // Read here rather than by stb_image, so that the file checks and the size limit apply.
    std::vector<uint8_t> bytes;
    if (std::string why; !FileReader::ReadBytes(path, bytes, why)) return Refused(path, why, error);
    return Decode(bytes.data(), bytes.size(), path, error);
}

std::unique_ptr<Texture2D> Texture2D::Decode(const uint8_t* bytes, size_t size,
                                             const std::string& label, std::string* error) {
    int w = 0, h = 0, channels = 0;
    // stb_image takes the length as an int, so a larger size is capped rather than wrapped to a
    // negative number.
    int length = static_cast<int>(std::min<size_t>(size, INT32_MAX));
    bool known = stbi_info_from_memory(bytes, length, &w, &h, &channels);
    if (ClaimsTooMuch(known, w, h, label, error)) return nullptr;
    // Image files start at the top row while GL puts v = 0 at the first row, so rows are flipped
    // to make y = 0 the bottom.
    stbi_set_flip_vertically_on_load(1);
    // The final 4 asks for RGBA whatever the file holds, matching the four bytes per pixel used
    // throughout.
    stbi_uc* data = stbi_load_from_memory(bytes, length, &w, &h, &channels, 4);
    return FromDecoded(data, w, h, label, error);
}

std::unique_ptr<Texture2D> Texture2D::Solid(Color color) {
    return std::make_unique<Texture2D>(1, 1, color);
}

Texture2D* Texture2D::whiteTexture() {
    // Lives for the whole run: every untextured draw samples it.
    static Texture2D* white = [] {
        // Never deleted, so no destructor reaches for GL while the program shuts down.
        auto* t = new Texture2D(1, 1, Color::white());
        t->name = "White";
        return t;
    }();
    return white;
}

// Coordinates outside are moved to the nearest edge pixel, whereas SetPixel ignores them. In a
// texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
                 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Changes only the bytes in memory. version_ is not touched here, so a texture already uploaded
// keeps its old picture on the GPU until the version moves on.
void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
                 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

namespace {
// Samplers that read level 0 alone, one per wrap and filter, made once per GL context.
unsigned LevelZeroSampler(TextureWrapMode wrap, FilterMode filter) {
    static unsigned samplers[2][2] = {};
    static uint32_t generation = 0;
    // The old samplers went with their context, so their names are forgotten rather than deleted.
    if (generation != Display::contextGeneration()) {
        generation = Display::contextGeneration();
        for (auto& row : samplers)
            for (unsigned& s : row) s = 0;
    }
    unsigned& s = samplers[wrap == TextureWrapMode::Repeat][filter == FilterMode::Bilinear];
    if (s) return s;
    glGenSamplers(1, &s);
    GLint w = wrap == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    GLint f = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, w);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, w);
    // Neither filter mode here uses mipmaps, which is what keeps sampling on level 0.
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, f);
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, f);
    return s;
}
}  // namespace

// Never shrinks: each side becomes the larger of the old and the requested one. Old pixels keep
// their coordinates and the added area takes the fill colour.
void Texture2D::Grow(int width, int height, Color fill) {
    width = std::max(width, width_);
    height = std::max(height, height_);
    if (width == width_ && height == height_) return;
    Texture2D grown(width, height, fill);
    size_t oldRow = static_cast<size_t>(width_) * 4, newRow = static_cast<size_t>(width) * 4;
    // Rows are copied one by one because their start moves with the width: growing from 2 to 4
    // pixels wide moves row 1 from byte 8 to byte 16.
    for (size_t y = 0; y < static_cast<size_t>(height_); ++y)
        std::memcpy(&grown.pixels_[y * newRow], &pixels_[y * oldRow], oldRow);
    pixels_ = std::move(grown.pixels_);
    width_ = width;
    height_ = height;
    Apply();
}

// Makes the texture current on the given unit, creating and filling its GL object at first use.
// Needs a current GL context.
void Texture2D::Bind(int unit, bool mipmaps) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    // A bound sampler overrides the texture's own wrap and filter settings; sampler 0 hands
    // control back to them.
    glBindSampler(static_cast<GLuint>(unit), mipmaps ? 0 : LevelZeroSampler(wrapMode, filterMode));
    bool fresh = glId_ && generation_ == Display::contextGeneration();
    // In a new context the old name means nothing, so a fresh one is made and the earlier upload
    // no longer counts.
    if (!fresh) {
        glGenTextures(1, &glId_);
        generation_ = Display::contextGeneration();
        uploaded_ = 0;
    }
    glBindTexture(GL_TEXTURE_2D, glId_);
    if (uploaded_ == version_) return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels_.data());
    GLint wrap = wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    GLint filter = filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // Levels are built only for bilinear textures larger than one pixel, and the minifying filter
    // below follows the same flag: asking for mipmaps that do not exist would leave the texture
    // incomplete.
    bool mips = filterMode == FilterMode::Bilinear && (width_ > 1 || height_ > 1);
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // The nearest level, filtered: a software renderer blends two levels at twice the cost.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mips ? GL_LINEAR_MIPMAP_NEAREST : filter);
    // Magnifying accepts only the plain filters, so the mipmap choice does not apply here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    uploaded_ = version_;
}

}  // namespace platform
